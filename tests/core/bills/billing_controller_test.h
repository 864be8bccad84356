/*
 * Declares the slots of a Qt Test class for the billing controller; the header holds no state, so
 * nothing passes between tests through members. The test runner finds private slots through the
 * meta-object and calls them one after another in declaration order.
 */
#pragma once

#include <QObject>

class BillingControllerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void burstOfEditsSendsOnePreviewAndOneDraft();
    void emptiedCartSendsNoPreview();
    void ratesFollowThePreviewUntilTyped();
    void typedRateSendsAllThreeAndDraftsOnlyItself();
    void amountFollowsTheTotalUntilTyped();
    void dueFollowsThePaymentAsItStands();
    void untouchedTabWithTheRememberedAccountIsNoDraft();
    void automaticAmountFollowsALowerTotal();
    void refusedPaymentKeepsTheTotalsAndSaysWhy();
    void noAccountKeepsTheAmountAndSendsNoPayment();
    void accountBeforeAnyPreviewLeavesTheAmountEmpty();
    void editModeIgnoresTheRememberedAccount();
    void submitWithAPendingEditPreviewsFirst();
    void submitStopsOnAFailedPreview();
    void outOfOrderPreviewsKeepTheLater();
    /* A slot ending in _data isn't run as a test itself: Qt calls it first to fill a table, then
       runs the slot of the same name once per row. */
    void refusals_data();
    void refusals();
    void noPreviewWhileALineIsBeyondTheLimits();
    void fiveHundredAndFirstLineIsRefused();
    void editSendsUnchangedPaymentsAsRead_data();
    void editSendsUnchangedPaymentsAsRead();
    void removingTheOnlyPaymentSendsAnEmptyList();
    void creationResetsTheFormAndClearsTheDraft();
    void barcodeFailures_data();
    void barcodeFailures();
    void brokenDraftKeepsWhatWasReadBeforeIt();
    void draftBillDateOnlyWhenChosen();
    void blankQuickAddSendsNothing();
    void staleSearchRepliesAreDropped();
};
