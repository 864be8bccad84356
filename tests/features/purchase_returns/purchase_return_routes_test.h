#pragma once

#include <QObject>

// The development back-end's purchase returns, and a return recorded through the app against it.
class PurchaseReturnRoutesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void seedsListNewestFirst();
    void bodiesAreCheckedInOrder_data();
    void bodiesAreCheckedInOrder();
    void accountRefundMovesGoodsAndMoney();
    void debitNotesAreNumbered();
    void aDebitNoteLeavesNoCreditWithNoOne_data();
    void aDebitNoteLeavesNoCreditWithNoOne();
    void returnedUnitsLeaveStockAndReachTheList();
    void debitNoteReadsAsANoteOnTheSupplierLedger();
    void returnsListsNameEachReturnByItsNote_data();
    void returnsListsNameEachReturnByItsNote();
};
