#pragma once

#include "core/api/json.h"

#include <QtGlobal>

// The number and total of each kind of document in the register's period, whatever the type
// and search the list was narrowed by.
struct InvoicesSummary {
    qint64 salesCount = 0;
    double salesAmount = 0;
    qint64 purchasesCount = 0;
    double purchasesAmount = 0;
    qint64 saleReturnsCount = 0;
    double saleReturnsAmount = 0;
    qint64 purchaseReturnsCount = 0;
    double purchaseReturnsAmount = 0;

    // Every key is required; the counts must be JSON integers (2.0 fails). TypeError otherwise.
    static InvoicesSummary fromJson(const Json &json);
};
