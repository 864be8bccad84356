#include "core/reports/party_ledger_report_controller.h"

#include "core/common/user_error_text.h"

#include <QPointer>

const QString PartyLedgerReportController::customerType = QStringLiteral("CUSTOMER");
const QString PartyLedgerReportController::supplierType = QStringLiteral("SUPPLIER");

QCoro::Task<PartyLedgerSummaryReport> PartyLedgerRequests::getReport(QString token,
                                                                     std::optional<ReportDayRange>) const
{
    return reports.getPartyLedgerSummary(std::move(token), partyType);
}

QCoro::Task<QByteArray> PartyLedgerRequests::exportCsv(QString token, std::optional<ReportDayRange>) const
{
    return reports.exportPartyLedgerSummaryCsv(std::move(token), partyType);
}

QCoro::Task<QByteArray> PartyLedgerRequests::exportXlsx(QString token, std::optional<ReportDayRange>) const
{
    return reports.exportPartyLedgerSummaryXlsx(std::move(token), partyType);
}

PartyLedgerReportController::PartyLedgerReportController(FinancialReportsRepository reports,
                                                         CustomerRepository customers, SupplierRepository suppliers,
                                                         AuthController &auth, Clock &clock, QObject *parent)
    : ReportRecordController({std::move(reports), customerType}, auth, clock,
                             QStringLiteral("Failed to load the party ledger."), false, parent)
    , m_customers(std::move(customers))
    , m_suppliers(std::move(suppliers))
{
}

void PartyLedgerReportController::setPartyType(const QString &partyType)
{
    if (partyType == this->partyType())
        return;
    repository().partyType = partyType;
    dropReport();
    m_customerResults.clear();
    m_supplierResults.clear();
    dropSearches();
    Q_EMIT changed();
    (void)load();
}

QCoro::Task<> PartyLedgerReportController::searchParty(QString text)
{
    const QString search = text.trimmed();
    if (search.isEmpty()) {
        clearSearch();
        co_return;
    }
    QPointer<PartyLedgerReportController> guard(this);
    const RequestGeneration::Token token = m_searches.next();
    const bool customers = showsCustomers();
    m_searching = true;
    m_searchError.reset();
    Q_EMIT changed();
    const PartyRepository repository = customers ? PartyRepository(m_customers) : PartyRepository(m_suppliers);
    std::optional<PartyPage> page;
    std::exception_ptr failure;
    try {
        const auto fetch = [repository, search](QString accessToken) { return repository.list(accessToken, search); };
        page = co_await auth().authorizedRequest(fetch);
    } catch (...) {
        failure = std::current_exception();
    }
    // A type switch or an emptied box took a token of its own, so this stays false for them.
    if (!guard || !m_searches.isCurrent(token))
        co_return;
    if (failure)
        m_searchError = userErrorText(failure, QStringLiteral("Failed to search."));
    else
        (customers ? m_customerResults : m_supplierResults) = std::move(page->items);
    m_searching = false;
    Q_EMIT changed();
}

void PartyLedgerReportController::clearSearch()
{
    m_customerResults.clear();
    m_supplierResults.clear();
    dropSearches();
    Q_EMIT changed();
}

void PartyLedgerReportController::dropSearches()
{
    (void)m_searches.next();
    m_searching = false;
    m_searchError.reset();
}
