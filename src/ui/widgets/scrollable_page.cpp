#include "ui/widgets/scrollable_page.h"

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

QWidget *makeScrollableColumn(QWidget *page, int maxWidth, Qt::Alignment alignment)
{
    QWidget *content = makeScrollablePage(page);
    auto *outer = new QHBoxLayout(content);
    outer->setContentsMargins(24, 24, 24, 24);
    auto *column = new QWidget(content);
    column->setMaximumWidth(maxWidth);
    outer->addWidget(column, 1, alignment);
    return column;
}

QWidget *makeCentredScrollableColumn(QWidget *page, int maxWidth)
{
    return makeScrollableColumn(page, maxWidth, Qt::AlignHCenter | Qt::AlignVCenter);
}
