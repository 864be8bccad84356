#pragma once

#include "core/api/json.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What a period's credit notes come to beyond its supplies, per figure of the outward table: a
// return takes no negative value, so the back-end files such a figure as 0 and says here what is
// to be carried to the next return.
struct GstReturnExcess {
    double taxableValue = 0;
    double nilRatedValue = 0;
    double igstAmount = 0;
    double cgstAmount = 0;
    double sgstAmount = 0;
    double cessAmount = 0;

    // Which return a sentence speaks of: a period's, or a financial year's.
    enum class Span { period, year };

    // Nothing when the reply has no "excessCreditNotes" member.
    static std::optional<GstReturnExcess> fromReply(const Json &reply);

    // Whether the notes exceed any figure.
    bool any() const;
    // One sentence per figure of the taxable supplies the notes exceed (taxable value, then the
    // heads), such as "IGST: ₹32.40 of credit notes exceed this period's supplies: carry it to the
    // next return.", its amount written by money.
    QStringList outwardLines(const std::function<QString(double)> &money, Span span) const;
    // The same of the nil-rated supplies; empty when the notes do not exceed them.
    QStringList nilRatedLines(const std::function<QString(double)> &money, Span span) const;
};
