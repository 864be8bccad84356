#pragma once

#include "core/invoices/invoice_document.h"
#include "core/invoices/invoices_summary.h"

#include <QDateTime>
#include <QList>

// The register of a period: its documents in the order sent (newest first) and the totals of
// each kind.
struct InvoicesReport {
    QDateTime from;
    QDateTime to;
    QList<InvoiceDocument> documents;
    InvoicesSummary summary;

    // Every key is required; TypeError or FormatError for a reply of another shape.
    static InvoicesReport fromJson(const Json &json);
};
