#include "core/reports/account_balance_row.h"

AccountBalanceRow AccountBalanceRow::fromJson(const Json &json)
{
    jsonString(json, "accountId");
    AccountBalanceRow row;
    row.accountName = jsonString(json, "accountName");
    row.balance = jsonDouble(json, "balance");
    return row;
}
