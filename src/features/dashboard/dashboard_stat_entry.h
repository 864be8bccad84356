#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

class AppTheme;
struct DashboardSummary;

// One stat card of the dashboard before it is drawn.
struct DashboardStatEntry {
    QColor color;
    QString label;
    std::optional<QString> subtitle;
    QString value;

    // The eight cards of the summary in order: sales today and this month, dues, store credit,
    // the accounts' balance, the month's expenses and the two stock warnings, each coloured by
    // what its figure says.
    static QList<DashboardStatEntry> fromSummary(const DashboardSummary &summary, const AppTheme &theme);
};
