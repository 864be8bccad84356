/*
 * Declares the private slots through which Qt Test checks the quotation entry page; for a pair of
 * slots, the one ending in _data runs first and supplies the rows that its partner then runs on,
 * one by one.
 */
#pragma once

#include <QObject>

class QuotationEntryPageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void savedDocumentClosesThePageHoweverTheDialogCloses();
    void searchHitsShowOnEveryKind_data();
    void searchHitsShowOnEveryKind();
    void removingARowKeepsTheOthersTexts();
    void lettersInALineAreRefused_data();
    void lettersInALineAreRefused();
    void anInactiveProductIsRefusedWhenPicked_data();
    void anInactiveProductIsRefusedWhenPicked();
    void quantityBeyondTheLimitsIsNotSaved();
    void formIsLockedWhileSaving();
    void savingNeedsManageRights();
    void tabGoesRoundInScreenOrder_data();
    void tabGoesRoundInScreenOrder();
    void tabOnAPickedCustomerMovesOnce();
    void leavingWithEntriesAsks_data();
    void leavingWithEntriesAsks();
};
