#pragma once

#include "core/api/json.h"

#include <QString>

// One money account's amount: what came in this month, or its balance.
struct AccountAmount {
    QString accountId;
    QString accountName;
    double amount = 0;

    // TypeError for a missing key or a value of another type.
    static AccountAmount fromJson(const Json &json);
};
