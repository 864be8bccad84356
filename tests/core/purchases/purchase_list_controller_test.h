#pragma once

#include <QObject>

class PurchaseListControllerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typingLoadsOnceWithTheTrimmedText_data();
    void typingLoadsOnceWithTheTrimmedText();
    void disposingDropsThePendingSearch();
    void aFailedLoadKeepsTheRowsAndSaysSo();
    void onlyTheLatestLoadCounts();
};
