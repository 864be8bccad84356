#pragma once

#include <QObject>

class AccountRoutesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void seededLists();
    void summaryHasOnlyTypesWithAccounts();
    void refusedChanges_data();
    void refusedChanges();
    void createUpdateDelete();
    void movementsMoveBalances();
    void transferEndToEnd();
};
