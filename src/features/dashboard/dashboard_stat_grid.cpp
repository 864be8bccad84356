#include "features/dashboard/dashboard_stat_grid.h"

#include "features/dashboard/dashboard_stat_card.h"
#include "features/dashboard/dashboard_stat_entry.h"
#include "platform/ui/flow_layout.h"

#include <QResizeEvent>

#include <cmath>

namespace {

constexpr int statGridGap = 16;
constexpr int statGridWideFrom = 600;
constexpr double statCardWideWidth = 200;

} // namespace

double DashboardStatGrid::cardWidth(double wrapWidth)
{
    return wrapWidth >= statGridWideFrom ? statCardWideWidth : (wrapWidth - statGridGap) / 2;
}

DashboardStatGrid::DashboardStatGrid(const AppTheme &theme, QWidget *parent)
    : QWidget(parent)
{
    auto *wrap = new FlowLayout(this, statGridGap, statGridGap);
    wrap->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < kCardCount; ++i) {
        auto *card = new DashboardStatCard(theme, this);
        card->setCardWidth(int(statCardWideWidth));
        m_cards.append(card);
        wrap->addWidget(card);
    }
}

void DashboardStatGrid::setEntries(const QList<DashboardStatEntry> &entries)
{
    for (int i = 0; i < m_cards.size() && i < entries.size(); ++i)
        m_cards.at(i)->setEntry(entries.at(i));
}

void DashboardStatGrid::resizeEvent(QResizeEvent *event)
{
    // Whole pixels: a half pixel left over stays in the gap.
    const int width = int(std::floor(cardWidth(event->size().width())));
    for (DashboardStatCard *card : m_cards)
        card->setCardWidth(width);
    QWidget::resizeEvent(event);
}

#include "moc_dashboard_stat_grid.cpp"
