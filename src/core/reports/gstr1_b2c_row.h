#pragma once

#include "core/api/json.h"

// The sales to everyone else at one GST rate and of one kind of supply, consolidated and net of
// the credit notes on them (rupees): a row the notes exceed is below zero, and one that only
// notes made counts no invoice.
struct Gstr1B2cRow {
    bool isInterstate = false;
    double ratePercent = 0;
    qint64 invoiceCount = 0;
    double taxableAmount = 0;
    double cgstAmount = 0;
    double sgstAmount = 0;
    double igstAmount = 0;
    double cessAmount = 0;
    double totalValue = 0;

    // "isInterstate" must be a JSON boolean and "invoiceCount" a JSON integer; TypeError otherwise.
    static Gstr1B2cRow fromJson(const Json &json);
};
