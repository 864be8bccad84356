#pragma once

#include "core/api/json.h"
#include "core/reports/gst_head_summary.h"

#include <QString>

#include <functional>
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
};

// The bills of a period that the GST reports leave out, those made "Without GST" or under reverse
// charge: how many, their value and their tax as the sales register counts it (none under
// reverse charge), so the reports can be matched with the register, and the tax the recipients
// of the reverse-charge bills pay themselves.
struct GstLeftOutBills {
    qint64 count = 0;
    double taxableValue = 0;
    double taxAmount = 0;
    double reverseChargeTax = 0; // 0 from a back-end that does not say

    // Nothing when the reply has no "leftOutBills" member.
    static std::optional<GstLeftOutBills> fromReply(const Json &reply);
    // The sentence a report shows about them, its amounts written by money: "₹" amounts on
    // screen, bare ones on paper.
    QString text(const std::function<QString(double)> &money) const;
};
