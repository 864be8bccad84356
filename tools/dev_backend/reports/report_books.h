#pragma once

#include "dev_backend/billing/return_book.h"
#include "dev_backend/purchases/purchase_return_book.h"
#include "dev_backend/reports/report_documents.h"
#include "dev_backend/reports/report_ledgers.h"
#include "dev_backend/server/demo_store.h"

#include <memory>
#include <string>

namespace devbackend {

// What a report reads of one store: its books, and what is built of them for reports, the GST
// ledger and the documents as the registers read them. Each is built when a report first asks
// for it and kept with the store, for every report route and every period, until the store is
// written to (DemoStore::revisions, which the route table counts for every request of the store
// but a read): then the next report builds it again.
//
// Used under the store's lock, as every route of the store runs: that lock guards what is kept as
// it guards the books. What is built never changes after, and each ReportBooks holds on to what it gave
// out, so it stays good for as long as the ReportBooks, lock or not; the books it names do not.
class ReportBooks {
public:
    static ReportBooks of(DemoStore &store, const std::string &organizationId);

    const BillStore &bills;
    const CatalogStore &catalog;
    const ReturnBook &returns;
    const PurchaseBook &purchases;
    const PurchaseReturnBook &purchaseReturns;

    const ReportLedgers &ledgers() const;
    const ReportDocuments &documents() const;

private:
    ReportBooks(DemoStore &store, const std::string &organizationId);

    DemoStore::KeptReports &m_kept;
    mutable std::shared_ptr<const ReportLedgers> m_ledgers;
    mutable std::shared_ptr<const ReportDocuments> m_documents;
};

} // namespace devbackend
