#pragma once

#include "core/api/json.h"

#include <span>
#include <string_view>

// The GST of a document line or of a whole document: its taxable value and, per head, the rate in
// percent and the amount. Records carry it as their base and read it through their own key set,
// which names the figures they hold and the JSON keys that carry them; a figure their keys leave
// out (a document's rates, a purchase's cess) stays 0.
struct GstFigures {
    double taxableAmount = 0;
    double cgstPercent = 0;
    double sgstPercent = 0;
    double igstPercent = 0;
    double cessPercent = 0;
    double cgstAmount = 0;
    double sgstAmount = 0;
    double igstAmount = 0;
    double cessAmount = 0;

    // One figure and the JSON key that carries it.
    struct Key {
        double GstFigures::*figure;
        std::string_view name;
    };
    // A record's figures in the order it reads them.
    using Keys = std::span<const Key>;

    // Each key in turn as a required number: TypeError when one is missing, null or not a number.
    static GstFigures fromJson(const Json &json, Keys keys);
    // Each key in turn into body, with its figure.
    void toJson(Json &body, Keys keys) const;

    // CGST, SGST, IGST and cess, added in paise.
    double taxAmount() const;
    // The taxable value and its tax, added in paise.
    double amountWithTax() const;
};
