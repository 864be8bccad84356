#pragma once

#include <QObject>

// The development back-end's /barcodes family and the barcode keys of /products.
class BarcodeRoutesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void seededListInCreationOrder();
    void createRules_data();
    void createRules();
    void linkingRules();
    void productBarcodeKeys_data();
    void productBarcodeKeys();
    void editWithoutStockKeepsStock();
    void changesNeedManageRights();
};
