#pragma once

#include "core/api/json.h"

#include <QString>

// One movement type's total in a cash flow, the type as the back-end names it.
struct CashflowByTypeRow {
    QString type;
    double amount = 0;

    // TypeError for a missing key or a value of another type.
    static CashflowByTypeRow fromJson(const Json &json);
};
