#include "core/reports/bank_statement_controller.h"

#include "core/common/user_error_text.h"

#include <QPointer>

namespace {

QCoro::Task<> nothingToLoad()
{
    co_return;
}

QCoro::Task<std::optional<QByteArray>> nothingToExport()
{
    co_return std::nullopt;
}

} // namespace

QCoro::Task<BankStatementReport> AccountStatementRequests::getReport(QString token,
                                                                     std::optional<ReportDayRange> days) const
{
    return reports.getBankStatement(std::move(token), accountId, days.value_or(ReportDayRange{}));
}

QCoro::Task<QByteArray> AccountStatementRequests::exportCsv(QString token, std::optional<ReportDayRange> days) const
{
    return reports.exportBankStatementCsv(std::move(token), accountId, days.value_or(ReportDayRange{}));
}

QCoro::Task<QByteArray> AccountStatementRequests::exportXlsx(QString token, std::optional<ReportDayRange> days) const
{
    return reports.exportBankStatementXlsx(std::move(token), accountId, days.value_or(ReportDayRange{}));
}

BankStatementController::BankStatementController(FinancialReportsRepository reports, AccountRepository accounts,
                                                 AuthController &auth, Clock &clock, QObject *parent)
    : ReportRecordController({std::move(reports), QString()}, auth, clock,
                             QStringLiteral("Failed to load the bank statement."), true, parent)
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
        return nothingToLoad();
    repository().accountId = *m_accountId;
    return ReportRecordController::load();
}

QCoro::Task<std::optional<QByteArray>> BankStatementController::exportFile(ExportKind kind)
{
    if (!m_accountId)
        return nothingToExport();
    repository().accountId = *m_accountId;
    return ReportRecordController::exportFile(kind);
}
