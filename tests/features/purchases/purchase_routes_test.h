/*
 * Declares purchase and order checks as private slots, which Qt Test runs in turn; the one ending
 * in _data first supplies rows to its namesake.
 */
#pragma once

#include <QObject>

class PurchaseRoutesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void seedsListNewestFirstAndSearch();
    void totalsRoundEachHeadAndNotTheGrandTotal();
    void creationIsCheckedAndNeedsManageRights_data();
    void creationIsCheckedAndNeedsManageRights();
    void updateAndDeletionTakeTheirEffectsBack();
    void theSampleImports();
    void aPurchaseSavedInTheAppMovesStockMoneyAndLedger();
    void seededOrdersAndTheirChanges();
    void anOrderRaisesStockOnlyWhenConvertedOnce();
};
