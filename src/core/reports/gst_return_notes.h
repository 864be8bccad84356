#pragma once

#include "core/api/json.h"
#include "core/reports/gst_return_figures.h"

#include <QString>

#include <functional>
#include <optional>

// The notes of a return's period that its figures are net of: the credit notes issued on sales
// (their taxable value at a rate and at 0 %, their heads and their tax) and the debit notes on
// goods returned to suppliers (the credit they take back), each with how many.
struct GstReturnNotes {
    struct Credit {
        qint64 count = 0;
        double taxableValue = 0;
        double nilRatedValue = 0;
        double igstAmount = 0;
        double cgstAmount = 0;
        double sgstAmount = 0;
        double cessAmount = 0;
        double taxAmount = 0;

        static Credit fromJson(const Json &json);
        // The sentence on what supplies (the subject, such as "Outward supplies") are net of.
        QString text(const QString &supplies, const std::function<QString(double)> &money) const;
    };
    Credit credit;
    qint64 debitCount = 0;
    GstReturnItc debit;

    // Nothing when the reply has neither "creditNotes" nor "debitNotes"; either alone reads as
    // none of the other.
    static std::optional<GstReturnNotes> fromReply(const Json &reply);
    // The sentence a return shows about them, its amounts written by money.
    QString text(const std::function<QString(double)> &money) const;
};
