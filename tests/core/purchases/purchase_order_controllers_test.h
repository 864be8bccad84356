#pragma once

#include <QObject>

class PurchaseOrderControllersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void requestsAreShapedAsTheOrdersFamilyExpects();
    void aRefusedConversionKeepsTheRowsAndReportsOnce();
    void aDeletionWhoseReloadFailsStillSucceeds();
    void onlyTheLatestLoadCounts();
    void savingChecksInOrder_data();
    void savingChecksInOrder();
    void aClearedSupplierIsNotSavedUnderItsName();
    void removingTheLastLineDropsThePreviewWithoutARequest();
};
