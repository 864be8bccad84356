#pragma once

#include <QString>

#include <initializer_list>

// One tax head of a document line and its rate in percent.
struct TaxRate {
    const char *name; // "CGST"
    double percent;
};

// " @ CGST 2.5% + SGST 2.5%": the heads whose rate is above zero, in the order given, each rate
// in its own digits (formatRate); empty when none is.
QString taxRatesLabel(std::initializer_list<TaxRate> rates);
