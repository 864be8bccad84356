/*
 * Declares a Qt Test class whose private slots are run by the test runner through the meta-object
 * system, with no hand-written list of tests. The object has no fields, so no test can hand state
 * to a later one through it.
 */
#pragma once

#include <QObject>

// The challan list, detail, entry and conversion pages, the sale returns list and the invoice
// finder.
class ChallanScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void viewersChangeNothing();
    // Qt Test pairs this with the slot of the same name minus `_data` and runs that slot once per
    // row; renaming one without the other breaks the link.
    void statusesShowAsTheyCome_data();
    void statusesShowAsTheyCome();
    void failedListLoadIsNotAnEmptyList();
    void totalIsTheBackEndsPreviewWithTax_data();
    void totalIsTheBackEndsPreviewWithTax();
    void unpricedOrUnreadableInputSendsNothing_data();
    void unpricedOrUnreadableInputSendsNothing();
    void refusalIsSaidBeforeConvert();
    void conversionFailureOffersRetryOnlyWhenItCanSucceed_data();
    void conversionFailureOffersRetryOnlyWhenItCanSucceed();
    void escapeOnTheDoneNoteClosesThePage();
    void failedCustomerLoadKeepsTheChallansCustomer();
    void savedChallanClosesTheEntryPage();
    void entryQuantityBeyondTheLimitsIsNotSaved();
    void invoiceFinderSearchesAfterTheLastKeystroke();
    void invoiceFinderSaysWhatASearchFound_data();
    void invoiceFinderSaysWhatASearchFound();
    void invoiceFinderListReadsWhileEmpty();
    void returnPressedBeforeTheAccountsWaitsForThem();
    void enterInTheInvoiceSearchOpensTheOnlyMatch();
    void pagesOpenOnTheirFirstField_data();
    void pagesOpenOnTheirFirstField();
};
