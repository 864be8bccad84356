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
// and rate, the other sales consolidated, the HSN/SAC summary net of the credit notes, and the
// credit notes filed, per note and rate. Every figure is the back-end's.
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

    // The credit notes to customers with a GSTIN (filed as CDNR), or to the others (CDNUR), in
    // the reply's order.
    QList<Gstr1CreditNoteRow> creditNotesTo(bool registered) const;

    // Every key is required; TypeError or FormatError for a reply of another shape.
    static Gstr1Report fromJson(const Json &json);
};
