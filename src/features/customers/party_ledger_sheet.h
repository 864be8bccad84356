#pragma once

#include "core/account/account_models.h"
#include "core/account/account_repository.h"
#include "core/billing/billing_repository.h"
#include "core/customer/customer_models.h"
#include "core/customer/customer_repository.h"
#include "core/returns/credit_note_result.h"
#include "core/returns/return_repository.h"
#include "features/customers/party_ledger_list_model.h"

#include <QSet>
#include <QWidget>

#include <qcorotask.h>

#include <optional>

class AppTheme;
class CircularProgressIndicator;
class PartyLedgerListView;
class QLabel;
class QMenu;
class QStackedLayout;
class QToolButton;

// One customer's statement: the back-end's totals, the customer's store credit, and every line
// newest first with the actions that settle a bill. It loads once, the first time it is shown,
// on repositories of its own: the ledger, then every money account, then the customer's credit
// notes (those with something left). A reload (after a payment, applied credit or return) keeps
// the figures on screen and, when it fails, says so under them. Only the latest load writes.
// Changing a bill or messaging the customer is offered to members who manage billing; viewing
// an invoice and saving the statement as a PDF to everyone who opens the sheet.
class PartyLedgerSheet : public QWidget {
    Q_OBJECT
public:
    PartyLedgerSheet(const AppTheme &theme, Customer customer, QWidget *parent = nullptr);

    bool isLoading() const { return m_loading; }
    const std::optional<QString> &errorText() const { return m_error; }
    const std::optional<PartyLedger> &ledger() const { return m_ledger; }
    const QList<Account> &accounts() const { return m_accounts; }
    const QList<CreditNoteResult> &creditNotes() const { return m_creditNotes; }
    // What is left on the kept credit notes.
    double availableCredit() const;
    PartyLedgerListView *listView() const { return m_list; }

    // Loads the ledger, the accounts and the credit notes again; completes when done.
    QCoro::Task<> reload();
    // Opens the menu of a row at its button; null when the row offers nothing.
    QMenu *openRowMenu(int row);
    // Runs one of a row's actions as its menu item does.
    void runAction(int row, PartyLedgerListModel::Action action);
    // Saves the statement as a PDF through the save dialog.
    void download();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<> load();
    QCoro::Task<> recordPayment(PartyLedgerEntry entry);
    QCoro::Task<> applyCredit(PartyLedgerEntry entry);
    QCoro::Task<> sendReminder(QString billId);
    QCoro::Task<> createReturn(PartyLedgerEntry entry);
    void viewInvoice(const QString &billId);
    bool canManageBilling() const;
    void refresh();

    Customer m_customer;
    std::optional<CustomerRepository> m_customers;
    std::optional<BillingRepository> m_bills;
    std::optional<AccountRepository> m_accountRepository;
    std::optional<ReturnRepository> m_returns;
    bool m_started = false;
    bool m_loading = false;
    quint64 m_generation = 0;
    std::optional<QString> m_error;
    std::optional<PartyLedger> m_ledger;
    QList<Account> m_accounts;
    QList<CreditNoteResult> m_creditNotes;
    QSet<QString> m_reminding; // bills whose reminder is on its way

    QToolButton *m_download;
    QStackedLayout *m_state;
    CircularProgressIndicator *m_progress;
    QLabel *m_loadError;
    QWidget *m_nothing;
    QWidget *m_body;
    QLabel *m_totalBilled;
    QLabel *m_totalPaid;
    QLabel *m_totalDue;
    QWidget *m_creditStat;
    QLabel *m_credit;
    QLabel *m_reloadError;
    QStackedLayout *m_lines;
    QLabel *m_empty;
    PartyLedgerListView *m_list;
};

// Opens a customer's ledger over the caller's screen (from the customers list, global search and
// the party ledger report); the customer needs at least an id and a name. Completes when it
// closes.
QCoro::Task<> showPartyLedgerSheet(const QWidget *context, Customer customer);
