/*
 * Declares test slots for the supplier ledger sheet, which Qt Test finds through the meta-object
 * and runs in declaration order.
 */
#pragma once

#include <QObject>

class SupplierLedgerSheetTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void loadsLedgerThenAccountsOneAfterAnother();
    void failedLoadsShowTheError();
    void rowsAreNewestFirstWithAChevronForPurchases();
    /* Qt Test calls the slot ending in _data first, then the plain slot once per row, so both
       names must change together. */
    void totalDueIsHighlightedAboveZero_data();
    void totalDueIsHighlightedAboveZero();
    void rowAmountNeverShowsTwoSignsOrAZero();
    void paymentDialogRefusesWhatIsNoAmount_data();
    void paymentDialogRefusesWhatIsNoAmount();
    void paymentSendsOnceAndReloadsOnSuccess();
    void refusedPaymentKeepsTheDialog();
    void viewOnlyMembersCannotRecordPayments();
    void downloadNamesTheFileAfterTheReply_data();
    void downloadNamesTheFileAfterTheReply();
    void viewPurchaseOpensThePageInTheStoreAndReloadsOnClose();
};
