/*
 * Declares Qt Test cases for a bill's detail page: its figures and labels, deletion, editing and
 * opening the invoice.
 */
#pragma once

#include <QObject>

/* Qt Test finds the cases as private slots and runs them in the order declared here. */
class BillDetailScreenTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    /* Supplies the rows for the slot of the same name without _data, so rename both together. */
    void momentIsWrittenInIndia_data();
    void momentIsWrittenInIndia();
    void taxLabels_data();
    void taxLabels();
    void lineRowShowsItsDiscount_data();
    void lineRowShowsItsDiscount();
    void showsCustomerCreatorLinesAndSummary();
    void summaryLeavesOutWhatIsZero();
    void roundOffMakesTheColumnAddUp_data();
    void roundOffMakesTheColumnAddUp();
    void creditNotesStandBetweenTotalAndDue_data();
    void creditNotesStandBetweenTotalAndDue();
    void editOnABillWithReturnsSaysWhy_data();
    void editOnABillWithReturnsSaysWhy();
    void viewerSeesNoChanges();
    void failedFirstLoadShowsOnlyTheError();
    void deleteNeedsAReasonAndSendsItTrimmed();
    void refusedDeleteKeepsThePage();
    void changesAreDisabledWhileTheDeletionRuns();
    void editReloadsAndAFailedReloadKeepsTheBill();
    void viewOpensTheInvoice();
};
