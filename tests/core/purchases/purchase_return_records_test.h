#pragma once

#include <QObject>

// Purchase return bodies and replies as they travel, and the list controller over them.
class PurchaseReturnRecordsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bodiesCarryTheAccountOnlyForAccountRefunds_data();
    void bodiesCarryTheAccountOnlyForAccountRefunds();
    void repliesAreCheckedWhole_data();
    void repliesAreCheckedWhole();
    void failedReloadKeepsTheRowsAndSaysWhy();
};
