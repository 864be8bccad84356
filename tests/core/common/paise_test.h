#pragma once

#include <QObject>

// Money added in whole paise: the total shows what its rows show, at any size a shop meets.
class PaiseTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sums_data();
    void sums();
    void largeTotalsKeepEveryPaisa();
    void uncountableAmountsShowNoFigure_data();
    void uncountableAmountsShowNoFigure();
};
