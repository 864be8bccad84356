#pragma once

#include "core/customers/customer_repository.h"
#include "core/reports/financial_reports_repository.h"
#include "core/reports/report_record_controller.h"
#include "core/suppliers/supplier_repository.h"

#include <QList>

// The party ledger's requests for one party type, in the form the report controller asks them.
struct PartyLedgerRequests {
    using RecordType = PartyLedgerSummaryReport;

    FinancialReportsRepository reports;
    QString partyType;

    QCoro::Task<PartyLedgerSummaryReport> getReport(QString token, std::optional<ReportDayRange> days) const;
    QCoro::Task<QByteArray> exportCsv(QString token, std::optional<ReportDayRange> days) const;
    QCoro::Task<QByteArray> exportXlsx(QString token, std::optional<ReportDayRange> days) const;
};

// Every customer's or every supplier's all-time totals, and a search of the parties of the type
// shown to jump to one party's ledger. A load is for the type in force when it starts and only the
// latest lands. Searches keep a generation of their own: a reply for an older text or for the
// other type is dropped, an empty text drops every reply still on its way, and only the latest
// search clears isSearching. A failed search keeps the lists and says why in searchError().
class PartyLedgerReportController : public ReportRecordController<PartyLedgerRequests> {
public:
    static const QString customerType; // "CUSTOMER"
    static const QString supplierType; // "SUPPLIER"

    PartyLedgerReportController(FinancialReportsRepository reports, CustomerRepository customers,
                                SupplierRepository suppliers, AuthController &auth, Clock &clock,
                                QObject *parent = nullptr);

    const QString &partyType() const { return repository().partyType; }
    bool showsCustomers() const { return partyType() == customerType; }
    const QList<Customer> &customerResults() const { return m_customerResults; }
    const QList<Supplier> &supplierResults() const { return m_supplierResults; }
    // The results of the type shown.
    const QList<Party> &shownResults() const { return showsCustomers() ? m_customerResults : m_supplierResults; }
    bool hasResults() const { return !m_customerResults.isEmpty() || !m_supplierResults.isEmpty(); }
    bool isSearching() const { return m_searching; }
    // The text of the latest search when it failed; cleared when the next one starts.
    const std::optional<QString> &searchError() const { return m_searchError; }

    // Another type drops the report, the results and the searches on their way, then loads;
    // the type in force does nothing.
    void setPartyType(const QString &partyType);
    // Searches the parties of the type shown for text, trimmed; a blank text sends nothing and
    // empties both lists. Never raises.
    QCoro::Task<> searchParty(QString text);
    // Empties both lists and drops the searches on their way.
    void clearSearch();

private:
    void dropSearches();

    CustomerRepository m_customers;
    SupplierRepository m_suppliers;
    QList<Customer> m_customerResults;
    QList<Supplier> m_supplierResults;
    RequestGeneration m_searches;
    bool m_searching = false;
    std::optional<QString> m_searchError;
};
