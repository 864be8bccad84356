#pragma once

#include "core/reports/gst_return_figures.h"
#include "core/reports/gst_return_notes.h"
#include "core/reports/hsn_sac_summary_row.h"

#include <QDateTime>
#include <QList>

// A period's sales by HSN/SAC code, net of the credit notes issued in it, with the back-end's
// totals; the client adds nothing up.
struct HsnSacSummaryReport {
    QDateTime from;
    QDateTime to;
    QList<HsnSacSummaryRow> rows;
    double totalTaxableAmount = 0;
    double totalCgstAmount = 0;
    double totalSgstAmount = 0;
    double totalIgstAmount = 0;
    double totalCessAmount = 0;
    double totalTax = 0;
    double totalValue = 0;
    // The bills the report leaves out; none from a back-end that does not say.
    std::optional<GstLeftOutBills> leftOutBills;
    // The credit notes the rows are net of; none from a back-end that does not say.
    std::optional<GstReturnNotes::Credit> creditNotes;

    // Whether some sales carry no code.
    bool hasRowWithoutCode() const;

    // Every key is required; TypeError or FormatError for a reply of another shape.
    static HsnSacSummaryReport fromJson(const Json &json);
};
