#pragma once

#include <QList>
#include <QWidget>

class AppTheme;
class DashboardStatCard;
struct DashboardStatEntry;

// The dashboard's eight stat cards in a wrap, 16 apart both ways: 200 px wide while the wrap
// has 600 px or more, else two to a line.
class DashboardStatGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCardCount = 8;

    // The width of each card for the wrap's width.
    static double cardWidth(double wrapWidth);

    explicit DashboardStatGrid(const AppTheme &theme, QWidget *parent = nullptr);

    void setEntries(const QList<DashboardStatEntry> &entries);
    const QList<DashboardStatCard *> &cards() const { return m_cards; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<DashboardStatCard *> m_cards;
};
