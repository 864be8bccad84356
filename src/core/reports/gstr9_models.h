#pragma once

#include "core/reports/gst_return_excess.h"
#include "core/reports/gst_return_figures.h"
#include "core/reports/gst_return_notes.h"
#include "core/reports/hsn_sac_summary_row.h"

#include <QDateTime>
#include <QList>

// Tables 4 and 5: the year's outward supplies (as filed, net of the credit notes; or before them).
struct Gstr9OutwardSupplies {
    double taxableValue = 0;
    double nilRatedValue = 0;
    double igstAmount = 0;
    double cgstAmount = 0;
    double sgstAmount = 0;
    double cessAmount = 0;

    static Gstr9OutwardSupplies fromJson(const Json &json);
};

// Table 6: the year's credit from purchase entries (as filed, net of the debit notes; or before them).
using Gstr9ItcAvailed = GstReturnItc;
// Table 9: per head, the tax payable, the credit available and the back-end's net.
using Gstr9TaxPaid = GstReturnHeads;

// The GSTR-9 annual return of a period (the client asks for a financial year), every figure the
// back-end's, with the HSN/SAC summary of the year's sales (table 17) in the reply's order.
struct Gstr9Report {
    QDateTime from;
    QDateTime to;
    Gstr9OutwardSupplies outwardSupplies;
    Gstr9ItcAvailed itcAvailed;
    Gstr9TaxPaid taxPaid;
    QList<HsnSacSummaryRow> hsnSac;
    // The bills the report leaves out; none from a back-end that does not say.
    std::optional<GstLeftOutBills> leftOutBills;
    // The year's credit and debit notes, and the supplies and credit before them, which the
    // return lists in rows of their own; none from a back-end that does not say.
    std::optional<GstReturnNotes> notes;
    // What the credit notes come to beyond the supplies, filed as 0; none from a back-end that
    // does not say.
    std::optional<GstReturnExcess> excess;
    std::optional<Gstr9OutwardSupplies> suppliesMade;
    std::optional<GstReturnItc> itcFromPurchases;

    // Every key is required; TypeError or FormatError for a reply of another shape.
    static Gstr9Report fromJson(const Json &json);
};
