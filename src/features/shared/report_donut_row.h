#pragma once

#include <QList>
#include <QWidget>

class QBoxLayout;
class ReportDonutCard;

// Ring chart cards of equal width side by side, aligned at their tops, once the row itself is
// wide enough; one under another below that; 16 apart either way.
class ReportDonutRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSideBySideWidth = 840;

    explicit ReportDonutRow(const QList<ReportDonutCard *> &cards, QWidget *parent = nullptr);

    const QList<ReportDonutCard *> &cards() const { return m_cards; }
    bool isSideBySide() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<ReportDonutCard *> m_cards;
    QBoxLayout *m_layout;
};
