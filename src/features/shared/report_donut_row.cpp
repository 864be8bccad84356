#include "features/shared/report_donut_row.h"

#include "features/shared/report_donut_card.h"

#include <QBoxLayout>
#include <QResizeEvent>

ReportDonutRow::ReportDonutRow(const QList<ReportDonutCard *> &cards, QWidget *parent)
    : QWidget(parent)
    , m_cards(cards)
    , m_layout(new QBoxLayout(QBoxLayout::TopToBottom, this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(16);
    for (ReportDonutCard *card : m_cards) {
        // Equal shares of the width, not the charts' own preferences, decide the split.
        card->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        card->setParent(this);
        m_layout->addWidget(card, 0, Qt::AlignTop);
    }
    // Stacked, spare height goes below the cards so the gaps between them stay 16.
    m_layout->addStretch(1);
}

bool ReportDonutRow::isSideBySide() const
{
    return m_layout->direction() == QBoxLayout::LeftToRight;
}

void ReportDonutRow::resizeEvent(QResizeEvent *event)
{
    const auto direction =
        event->size().width() >= kSideBySideWidth ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (m_layout->direction() != direction) {
        const bool across = direction == QBoxLayout::LeftToRight;
        const int spare = int(m_cards.size());
        for (int i = 0; i < spare; ++i)
            m_layout->setStretch(i, across ? 1 : 0);
        m_layout->setStretch(spare, across ? 0 : 1);
        m_layout->itemAt(spare)->spacerItem()->changeSize(0, 0, across ? QSizePolicy::Fixed : QSizePolicy::Minimum,
                                                          across ? QSizePolicy::Fixed : QSizePolicy::Expanding);
        m_layout->setDirection(direction);
    }
    QWidget::resizeEvent(event);
}

#include "moc_report_donut_row.cpp"
