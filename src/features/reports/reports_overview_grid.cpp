#include "features/reports/reports_overview_grid.h"

#include "platform/ui/flow_layout.h"

#include <QResizeEvent>

#include <algorithm>
#include <cmath>

ReportsOverviewGrid::ReportsOverviewGrid(QWidget *parent)
    : QWidget(parent)
    , m_flow(new FlowLayout(this, kGap, kGap))
{
    m_flow->setContentsMargins(0, 0, 0, 0);
}

int ReportsOverviewGrid::columnsFor(double width)
{
    if (width >= 840)
        return 3;
    return width >= 600 ? 2 : 1;
}

double ReportsOverviewGrid::cardWidthFor(double width)
{
    const int columns = columnsFor(width);
    return (width - (columns - 1) * kGap) / columns;
}

void ReportsOverviewGrid::addCard(QWidget *card)
{
    m_flow->addWidget(card);
    fitCards();
}

void ReportsOverviewGrid::clear()
{
    while (QLayoutItem *item = m_flow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

int ReportsOverviewGrid::cardCount() const
{
    return m_flow->count();
}

void ReportsOverviewGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitCards();
}

void ReportsOverviewGrid::fitCards()
{
    const int cardWidth = std::max(0, static_cast<int>(std::floor(cardWidthFor(width()))));
    for (int i = 0; i < m_flow->count(); ++i) {
        QWidget *card = m_flow->itemAt(i)->widget();
        if (card && (card->minimumWidth() != cardWidth || card->maximumWidth() != cardWidth))
            card->setFixedWidth(cardWidth);
    }
}

#include "moc_reports_overview_grid.cpp"
