#include "core/common/scrollable_page.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

QWidget *makeScrollablePage(QWidget *page)
{
    auto *scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    scroll->setWidget(content);
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    return content;
}

QWidget *makeCentredScrollableColumn(QWidget *page, int maxWidth)
{
    QWidget *content = makeScrollablePage(page);
    auto *centre = new QHBoxLayout(content);
    centre->setContentsMargins(24, 24, 24, 24);
    auto *column = new QWidget(content);
    column->setMaximumWidth(maxWidth);
    centre->addWidget(column, 1, Qt::AlignHCenter | Qt::AlignVCenter);
    return column;
}
