#pragma once

#include "core/api/json.h"
#include "core/reports/gst_head_summary.h"
#include "core/reports/gst_left_out_bills.h"

#include <optional>

// The four GST heads of a return's tax table, IGST first, each as the back-end figured it.
struct GstReturnHeads {
    GstHeadSummary igst;
    GstHeadSummary cgst;
    GstHeadSummary sgst;
    GstHeadSummary cess;
    // The four heads together; none from a back-end that does not send "total".
    std::optional<GstHeadSummary> total;

    // "igst", "cgst", "sgst", "cess" in that order, each required; "total" when there.
    static GstReturnHeads fromJson(const Json &json);
};

// A return's input tax credit per head and its total, which is the back-end's and is shown as
// sent even when it is not the sum of the heads.
struct GstReturnItc {
    double igstAmount = 0;
    double cgstAmount = 0;
    double sgstAmount = 0;
    double cessAmount = 0;
    double totalItc = 0;

    static GstReturnItc fromJson(const Json &json);
    // What every screen and document calls this figure, the one GSTR-3B claims.
    static QString label();
};
