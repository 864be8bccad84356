#pragma once

#include "core/api/json.h"

#include <QString>

// One money account and its balance. The reply's "accountId" must be there but is not kept.
struct AccountBalanceRow {
    QString accountName;
    double balance = 0;

    // TypeError for a missing key or a value of another type.
    static AccountBalanceRow fromJson(const Json &json);
};
