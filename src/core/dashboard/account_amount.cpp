#include "core/dashboard/account_amount.h"

AccountAmount AccountAmount::fromJson(const Json &json)
{
    return {jsonString(json, "accountId"), jsonString(json, "accountName"), jsonDouble(json, "amount")};
}
