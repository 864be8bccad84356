#pragma once

#include <QObject>

// The return dialog of a purchase, opened as the purchase page opens it.
class PurchaseReturnDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void titleNamesTheReferenceElseTheSupplier_data();
    void titleNamesTheReferenceElseTheSupplier();
    void recordWaitsForTheEarlierReturns();
    void unreadableQuantitiesAreRefused_data();
    void unreadableQuantitiesAreRefused();
    void blankAndZeroQuantitiesAreNone();
    void refusalsAreHeardAsTheyAppear();
    void earlierReturnsOfThisPurchaseBoundEachLine();
    void failedEarlierReturnsLeaveThePurchasedBound_data();
    void failedEarlierReturnsLeaveThePurchasedBound();
    void debitNoteHidesTheAccountAndSendsNone();
    void failedAccountsAreNotNoAccounts();
    void doubleClickSendsOneReturn();
    void successGivesTheReturnAndItsMessage_data();
    void successGivesTheReturnAndItsMessage();
    void refusalKeepsTheDialog_data();
    void refusalKeepsTheDialog();
    void refundOffersWhatWasPaid_data();
    void refundOffersWhatWasPaid();
    void debitNoteSaysWhatComesOffTheDue_data();
    void debitNoteSaysWhatComesOffTheDue();
    void typedSupplierIsOfferedTheRefund_data();
    void typedSupplierIsOfferedTheRefund();
    void aPurchaseDatedLaterTakesNoReturnYet();
    void viewersCannotRecord();
};
