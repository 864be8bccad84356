#pragma once

#include <QObject>

class BillingFormTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void groupsStandSideBySideFrom840();
    void clearedQuantityIsRefusedAtSubmit();
    void cartFieldsAreNamedWithTheirProduct();
    void unreadableFieldsAreRefused_data();
    void unreadableFieldsAreRefused();
    void fieldsBeyondTheLimitsSendNothing_data();
    void fieldsBeyondTheLimitsSendNothing();
    void amountFieldFollowsTheTotalAndShowsARefusal();
    void totalsColumnAddsUp_data();
    void totalsColumnAddsUp();
    void cessFieldHintsTheRateInForce();
    void longCartRowsComeInAsTheyAreReached();
    void rowsBelowFollowARowThatGrows();
    void scrolledCartShowsItsViewAtOnceAndTheScreenBelowLater();
    void actionAndMessagesStayInView_data();
    void actionAndMessagesStayInView();
    void keyboardPathsThroughTheForm_data();
    void keyboardPathsThroughTheForm();
    void closingThePageFromAFocusedCartField();
    void barcodeEnterKeepsTheFocus();
    void productHitsShowAndAClickAddsOne();
    void keyboardPicksAreHeard();
    void customerWithoutMatchesOffersOnlyTheFooter();
    void customersFollowTheirOwnRights_data();
    void customersFollowTheirOwnRights();
    void quickAddedCustomerIsHeardFromTheProductSearch();
    void refusedBillShowsBeforeItIsCompleted();
    void quickAddChecksTheGstin();
    void completingShowsTheDialogThenTheInvoice();
    void aBillWhoseReplyWasLostIsSentAgainUnderItsKey();
    void viewRightsCannotComplete();
    void completedDialogLines_data();
    void completedDialogLines();
    void completedDialogClosesOnAnOutsideTap();
    void editSavesWithAReasonAndReturnsTheBill();
    void missingReasonBringsItsFieldIntoView_data();
    void missingReasonBringsItsFieldIntoView();
    void editKeepsCreditNotesOffTheDue();
    void editLeftByBackReturnsNothing();
    void editWithTwoPaymentsListsThem();
    void editDueCountsEveryPayment_data();
    void editDueCountsEveryPayment();
    void pickersBuildIndianTime();
};
