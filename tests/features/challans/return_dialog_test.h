/*
 * Declares the tests of the sale return dialog as private slots, which Qt Test finds and runs by
 * name. A slot ending in _data supplies the rows for the slot with the same name without that
 * ending, which then runs once per row, so both must be renamed together.
 */
#pragma once

#include <QObject>

// The dialog that records a sale return, opened over a page as the invoice finder opens it.
class ReturnDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void unreadableQuantitiesAreRefused();
    void quantityFieldsSayWhatWasBilled();
    void refundOffersWhatWasPaid_data();
    void refundOffersWhatWasPaid();
    void creditNoteSaysWhatComesOffTheDue_data();
    void creditNoteSaysWhatComesOffTheDue();
    void lateCreditNoteSaysItLowersNoTax_data();
    void lateCreditNoteSaysItLowersNoTax();
    void earlierReturnsBoundEachLine();
    void inputBeyondTheLimitsIsNotSent();
    void failedEarlierReturnsLeaveTheBilledBound();
    void storeCreditHidesTheAccountAndSendsNone();
    void accountRefundNeedsAnAccount();
    void doubleClickSendsOneReturn();
    void successSaysWhatWasRefunded_data();
    void successSaysWhatWasRefunded();
    void storeCreditWithNoCustomerIsRefusedBeforeSending();
    void aBillDatedLaterTakesNoReturnYet_data();
    void aBillDatedLaterTakesNoReturnYet();
    void viewersCannotProcess();
};
