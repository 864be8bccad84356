#include "core/reports/bank_statement_controller.h"

#include "core/auth/auth_controller.h"
#include "core/common/user_error_text.h"

#include <QPointer>

BankStatementController::BankStatementController(FinancialReportsRepository reports, AccountRepository accounts,
                                                 AuthController &auth, Clock &clock, QObject *parent)
    : ReportController(auth, clock, QStringLiteral("Failed to load the bank statement."), true, parent)
    , m_reports(std::move(reports))
    , m_accountRepository(std::move(accounts))
{
}

QCoro::Task<> BankStatementController::initialize()
{
    QPointer<BankStatementController> guard(this);
    m_initializing = true;
    m_accountsError.reset();
    Q_EMIT changed();
    const AccountRepository repository = m_accountRepository;
    QList<Account> accounts;
    std::exception_ptr failure;
    try {
        // No type: bank, cash and cheque accounts alike.
        const auto fetch = [repository](QString accessToken) { return repository.list(accessToken); };
        accounts = co_await auth().authorizedRequest(fetch);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    if (failure) {
        m_accountsError = userErrorText(failure, QStringLiteral("Failed to load accounts."));
    } else {
        m_accounts = std::move(accounts);
        m_accountsLoaded = true;
        if (!m_accounts.isEmpty())
            m_accountId = m_accounts.first().id;
    }
    m_initializing = false;
    Q_EMIT changed();
    if (m_accountId)
        co_await load();
}

void BankStatementController::setAccountId(const QString &accountId)
{
    m_accountId = accountId;
    Q_EMIT changed();
    (void)load();
}

QCoro::Task<> BankStatementController::load()
{
    if (!m_accountId)
        co_return;
    QPointer<BankStatementController> guard(this);
    const RequestGeneration::Token token = beginLoad();
    const QString accountId = *m_accountId;
    const ReportDayRange days = range();
    const FinancialReportsRepository repository = m_reports;
    std::optional<BankStatementReport> record;
    std::exception_ptr failure;
    try {
        const auto fetch = [repository, accountId, days](QString accessToken) {
            return repository.getBankStatement(accessToken, accountId, days);
        };
        record = co_await auth().authorizedRequest(fetch);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard || !isCurrentLoad(token))
        co_return;
    if (record)
        m_report = std::move(record);
    endLoad(failure);
}

QCoro::Task<std::optional<QByteArray>> BankStatementController::exportFile(ExportKind kind)
{
    if (!m_accountId)
        co_return std::nullopt;
    QPointer<BankStatementController> guard(this);
    beginExport(kind);
    const QString accountId = *m_accountId;
    const ReportDayRange days = range();
    const FinancialReportsRepository repository = m_reports;
    std::optional<QByteArray> bytes;
    std::exception_ptr failure;
    try {
        const auto fetch = [repository, accountId, days, kind](QString accessToken) {
            return kind == ExportKind::csv ? repository.exportBankStatementCsv(accessToken, accountId, days)
                                           : repository.exportBankStatementXlsx(accessToken, accountId, days);
        };
        bytes = co_await auth().authorizedRequest(fetch);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard)
        co_return std::nullopt;
    endExport(kind, failure);
    co_return bytes;
}

#include "moc_bank_statement_controller.cpp"
