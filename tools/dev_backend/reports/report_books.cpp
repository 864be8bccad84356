#include "dev_backend/reports/report_books.h"

namespace devbackend {

ReportBooks::ReportBooks(DemoStore &store, const std::string &organizationId)
    : bills(store.billsOf(organizationId))
    , catalog(store.catalogs[organizationId])
    , returns(store.returnBooks[organizationId])
    , purchases(store.purchaseBooks[organizationId])
    , purchaseReturns(store.purchaseReturnBooks[organizationId])
    , m_kept(store.keptReports[organizationId])
{
    // Built at another revision: the books changed since.
    if (const std::uint64_t revision = store.revisions[organizationId]; m_kept.revision != revision)
        m_kept = {revision, nullptr, nullptr};
}

ReportBooks ReportBooks::of(DemoStore &store, const std::string &organizationId)
{
    return ReportBooks(store, organizationId);
}

const ReportLedgers &ReportBooks::ledgers() const
{
    if (!m_ledgers) {
        if (!m_kept.ledgers)
            m_kept.ledgers = ReportLedgers::build(bills, catalog, purchases);
        m_ledgers = m_kept.ledgers;
    }
    return *m_ledgers;
}

const ReportDocuments &ReportBooks::documents() const
{
    if (!m_documents) {
        if (!m_kept.documents)
            m_kept.documents = ReportDocuments::build(bills, purchases);
        m_documents = m_kept.documents;
    }
    return *m_documents;
}

} // namespace devbackend
