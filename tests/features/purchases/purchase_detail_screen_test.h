#pragma once

#include <QObject>

class PurchaseDetailScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loadsThePurchaseAndTheAccountsSideBySide();
    void rightsDecideTheActions_data();
    void rightsDecideTheActions();
    void debitNotesStandBetweenTotalAndDue_data();
    void debitNotesStandBetweenTotalAndDue();
    void aPurchaseWithReturnsSaysWhyItCannotChange_data();
    void aPurchaseWithReturnsSaysWhyItCannotChange();
    void taxLabelShowsEachRateAboveZero_data();
    void taxLabelShowsEachRateAboveZero();
    void showsLinesWithTaxAndTheTotals();
    void withoutReferenceTheDateStandsAlone();
    void failedFirstLoadShowsOnlyTheError();
    void deleteNeedsAReasonAndSendsItTrimmed();
    void refusedDeleteKeepsThePage();
    void changesAreDisabledWhileTheDeletionRuns();
    void editReloadsAndAFailedReloadKeepsThePurchase();
    void savedEditIsConfirmed();
    void pdfButtonsRunTheShareActions();
    void returnRecordsThenFetchesAgainAndSaysWhatHappened_data();
    void returnRecordsThenFetchesAgainAndSaysWhatHappened();
    void returnDialogNamesThePurchaseAndAFailedAccountLoad();
    void returnPressedBeforeTheAccountsWaitsForThem();
};
