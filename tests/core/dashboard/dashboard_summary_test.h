#pragma once

#include <QObject>

class DashboardSummaryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parse_data();
    void parse();
    void emptyListsParse();
    void readsEveryFigure();
    void monthStartsFollowIndia_data();
    void monthStartsFollowIndia();
};
