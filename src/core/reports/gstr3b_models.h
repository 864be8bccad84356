#pragma once

#include "core/reports/gst_return_excess.h"
#include "core/reports/gst_return_figures.h"
#include "core/reports/gst_return_notes.h"

#include <QDateTime>

// Table 3.1(a): outward taxable supplies, net of the period's credit notes.
struct Gstr3bOutwardTaxable {
    double taxableValue = 0;
    double igstAmount = 0;
    double cgstAmount = 0;
    double sgstAmount = 0;
    double cessAmount = 0;

    static Gstr3bOutwardTaxable fromJson(const Json &json);
};

// Table 3.1(c): every sales line at a 0 % rate, nil-rated by law or not.
struct Gstr3bOutwardNilRated {
    double taxableValue = 0;

    static Gstr3bOutwardNilRated fromJson(const Json &json);
};

// Table 4: one flat figure of credit from purchase entries.
using Gstr3bEligibleItc = GstReturnItc;
// Table 6.1: per head, the tax payable, the credit available and the back-end's net.
using Gstr3bNetTaxPayable = GstReturnHeads;

// The GSTR-3B summary return of a period, every figure the back-end's.
struct Gstr3bReport {
    QDateTime from;
    QDateTime to;
    Gstr3bOutwardTaxable outwardTaxable;
    Gstr3bOutwardNilRated outwardNilRated;
    Gstr3bEligibleItc eligibleItc;
    Gstr3bNetTaxPayable netTaxPayable;
    // The bills the report leaves out; none from a back-end that does not say.
    std::optional<GstLeftOutBills> leftOutBills;
    // The credit and debit notes 3.1 and 4 are net of; none from a back-end that does not say.
    std::optional<GstReturnNotes> notes;
    // What the credit notes come to beyond the supplies, filed as 0; none from a back-end that
    // does not say.
    std::optional<GstReturnExcess> excess;

    // Every key is required; TypeError or FormatError for a reply of another shape.
    static Gstr3bReport fromJson(const Json &json);
};
