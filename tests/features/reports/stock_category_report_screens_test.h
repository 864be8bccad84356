#pragma once

#include <QObject>

class StockCategoryReportScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void itemCategoryWiseShowsBothLists();
    void itemCategoryWiseUnnamedCategoryFails_data();
    void itemCategoryWiseUnnamedCategoryFails();
    void itemCategoryWiseWithoutRows();
    void salePurchaseTotalsAndTables();
    void salePurchaseWithoutRows();
    void mixedUnitsAddNoQuantity_data();
    void mixedUnitsAddNoQuantity();
};
