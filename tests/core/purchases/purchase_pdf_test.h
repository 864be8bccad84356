#pragma once

#include <QObject>

class PurchasePdfTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsTheStoreSupplierLinesAndTotals();
    void withoutReferenceOrNotes();
    void longPurchaseRepeatsTheHeaderRow();
};
