#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <utility>

class AppTheme;
class ReportStatTile;

// A group of a report's amounts standing on the page without a box: stat tiles 32 apart that
// flow onto further lines, 8 apart, when the window is narrow.
class ReportStatWrap : public QWidget {
    Q_OBJECT
public:
    // One tile per label, in order; only an emphasised tile follows the sign of its amount.
    ReportStatWrap(const AppTheme &theme, const QList<std::pair<QString, bool>> &tiles, QWidget *parent = nullptr);

    const QList<ReportStatTile *> &tiles() const { return m_tiles; }
    // The tiles' amounts as money, in the tiles' order.
    void setAmounts(const QList<double> &amounts);

private:
    QList<ReportStatTile *> m_tiles;
};
