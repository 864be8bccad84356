#pragma once

#include "core/reports/gst_return_figures.h"
#include "core/reports/gstr1_b2b_row.h"
#include "core/reports/gstr1_b2c_row.h"
#include "core/reports/gstr1_credit_note_row.h"
#include "core/reports/gstr1_summary.h"
#include "core/reports/hsn_sac_summary_row.h"

#include <QDateTime>
#include <QList>

// GSTR-1 of a period, the return of outward supplies: sales to registered customers per invoice
// and rate, the other sales consolidated, the HSN/SAC summary and the credit notes issued. Every
// figure is the back-end's.
struct Gstr1Report {
    QDateTime from;
    QDateTime to;
    QList<Gstr1B2bRow> b2b;
    QList<Gstr1B2cRow> b2c;
    QList<HsnSacSummaryRow> hsnSac;
    QList<Gstr1CreditNoteRow> creditNotes;
    Gstr1Summary summary;
    // The bills the report leaves out; none from a back-end that does not say.
    std::optional<GstLeftOutBills> leftOutBills;

    // Every key is required; TypeError or FormatError for a reply of another shape.
    static Gstr1Report fromJson(const Json &json);
};
