#pragma once

#include "core/accounts/account_models.h"
#include "core/accounts/account_repository.h"
#include "core/reports/financial_reports_repository.h"
#include "core/reports/report_record_controller.h"

#include <QList>

// The bank statement's requests for one account, in the form the report controller asks them.
struct AccountStatementRequests {
    using RecordType = BankStatementReport;

    FinancialReportsRepository reports;
    QString accountId;

    QCoro::Task<BankStatementReport> getReport(QString token, std::optional<ReportDayRange> days) const;
    QCoro::Task<QByteArray> exportCsv(QString token, std::optional<ReportDayRange> days) const;
    QCoro::Task<QByteArray> exportXlsx(QString token, std::optional<ReportDayRange> days) const;
};

// One money account's statement for the chosen period. initialize() fetches the store's
// accounts (of every kind) and loads the first one's statement; nothing is asked for before an
// account is chosen. A load is for the account and period in force when it starts, and only the
// latest load lands, so a quick change of account never shows another account's figures.
class BankStatementController : public ReportRecordController<AccountStatementRequests> {
public:
    BankStatementController(FinancialReportsRepository reports, AccountRepository accounts, AuthController &auth,
                            Clock &clock, QObject *parent = nullptr);

    const QList<Account> &accounts() const { return m_accounts; }
    const std::optional<QString> &accountId() const { return m_accountId; }
    bool isInitializing() const { return m_initializing; }
    // The text of the failed account fetch; cleared when the next one starts.
    const std::optional<QString> &accountsError() const { return m_accountsError; }
    // The account list came back (perhaps empty).
    bool hasAccounts() const { return m_accountsLoaded; }

    // The accounts, the first of them, then its statement. Never raises.
    QCoro::Task<> initialize();
    // Chooses the account and loads its statement, also when it is the one in force.
    void setAccountId(const QString &accountId);

    // Without an account both do nothing: no request, no flag.
    QCoro::Task<> load() override;
    QCoro::Task<std::optional<QByteArray>> exportFile(ExportKind kind) override;

private:
    AccountRepository m_accountRepository;
    QList<Account> m_accounts;
    std::optional<QString> m_accountId;
    bool m_initializing = false;
    bool m_accountsLoaded = false;
    std::optional<QString> m_accountsError;
};
