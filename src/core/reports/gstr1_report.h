#pragma once

#include "core/reports/gst_return_figures.h"
#include "core/reports/gstr1_b2b_row.h"
#include "core/reports/gstr1_b2c_credit_notes.h"
#include "core/reports/gstr1_b2c_row.h"
#include "core/reports/gstr1_credit_note_row.h"
#include "core/reports/gstr1_summary.h"
#include "core/reports/hsn_sac_summary_row.h"

#include <QDateTime>
#include <QList>

// GSTR-1 of a period, the return of outward supplies: sales to registered customers per invoice
// and rate, the other sales consolidated net of their credit notes, the HSN/SAC summary net of
// every credit note, and the credit notes to registered customers, per note and rate. Every
// figure is the back-end's.
struct Gstr1Report {
    QDateTime from;
    QDateTime to;
    QList<Gstr1B2bRow> b2b;
    QList<Gstr1B2cRow> b2c;
    // The notes the B2C rows are net of.
    Gstr1B2cCreditNotes b2cCreditNotes;
    QList<HsnSacSummaryRow> hsnSac;
    // The notes to registered customers (CDNR).
    QList<Gstr1CreditNoteRow> creditNotes;
    Gstr1Summary summary;
    // The bills the report leaves out; none from a back-end that does not say.
    std::optional<GstLeftOutBills> leftOutBills;

    // How the B2C rows were netted, with money written by money (see Gstr1B2cCreditNotes).
    QString b2cNettingText(const std::function<QString(double)> &money) const;

    // Every key is required; TypeError or FormatError for a reply of another shape.
    static Gstr1Report fromJson(const Json &json);
};
