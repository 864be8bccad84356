/*
 * Converts between the back-end's account JSON and the value structs. Each fromJson reads its
 * members through typed helpers and returns a filled struct or throws, so a caller does not get a
 * half-read record. The page and transfer parsers pass each movement to
 * AccountTransaction::fromJson, so one malformed movement fails the whole reply. In the other
 * direction, AccountInput::toJson and wireWord produce what requests carry.
 */
#include "core/accounts/account_models.h"

#include "core/api/type_error.h"
#include "core/common/json_date_time.h"

Account Account::fromJson(const Json &json)
{
    Account account;
    account.id = jsonString(json, "id");
    account.version = jsonOptionalInt(json, "version");
    account.name = jsonString(json, "name");
    account.type = jsonString(json, "type");
    account.bankName = jsonOptionalString(json, "bankName");
    account.accountHolderName = jsonOptionalString(json, "accountHolderName");
    account.ifsc = jsonOptionalString(json, "ifsc");
    account.branch = jsonOptionalString(json, "branch");
    // Only a missing balance becomes zero; one that is present but of the wrong type still raises
    // TypeError.
    account.balance = json.contains("balance") ? jsonDouble(json, "balance") : 0;
    return account;
}

double AccountSummary::balanceOf(const QString &type) const
{
    // The match is exact and case-sensitive: "bank" finds nothing and gives zero.
    for (const auto &[word, balance] : byType) {
        if (word == type)
            return balance;
    }
    return 0;
}

AccountSummary AccountSummary::fromJson(const Json &json)
{
    AccountSummary summary;
    summary.totalBalance = jsonDouble(json, "totalBalance");
    const Json &byType = jsonObject(json, "byType");
    for (auto it = byType.begin(); it != byType.end(); ++it) {
        // Tested before get<double>(), whose own failure would be the JSON library's exception and
        // not a TypeError. Whole numbers pass too: 5 is kept as 5.0.
        if (!it.value().is_number())
            throw TypeError(QStringLiteral("byType values must be numbers"));
        summary.byType.append({QString::fromStdString(it.key()), it.value().get<double>()});
    }
    // Parsed only for the exception a malformed account raises; the result is dropped.
    for (const Json &account : jsonArray(json, "accounts"))
        Account::fromJson(account);
    return summary;
}

AccountTransaction AccountTransaction::fromJson(const Json &json)
{
    jsonString(json, "id");
    jsonString(json, "accountId");
    jsonOptionalString(json, "accountType");
    AccountTransaction transaction;
    transaction.amount = jsonDouble(json, "amount");
    transaction.resultingBalance = jsonDouble(json, "resultingBalance");
    transaction.type = jsonString(json, "type");
    transaction.note = jsonOptionalString(json, "note");
    transaction.createdAt = jsonDateTime(json, "createdAt");
    transaction.accountName = jsonOptionalString(json, "accountName");
    return transaction;
}

AccountTransactionPage AccountTransactionPage::fromJson(const Json &json)
{
    AccountTransactionPage page;
    for (const Json &item : jsonArray(json, "items"))
        page.items.append(AccountTransaction::fromJson(item));
    jsonInt(json, "total");
    return page;
}

AccountTransfer AccountTransfer::fromJson(const Json &json)
{
    return {AccountTransaction::fromJson(jsonObject(json, "from")), AccountTransaction::fromJson(jsonObject(json, "to"))};
}

QString wireWord(ManualTransactionType type)
{
    switch (type) {
    case ManualTransactionType::capitalIn:
        return QStringLiteral("CAPITAL_IN");
    case ManualTransactionType::withdrawal:
        return QStringLiteral("WITHDRAWAL");
    case ManualTransactionType::expense:
        // Leaves the switch for the final return, so an enumerator added without a case would also
        // be sent as "EXPENSE".
        break;
    }
    return QStringLiteral("EXPENSE");
}

Json AccountInput::toJson() const
{
    Json body = Json::object();
    // The leading :: is needed because this member function hides the free toJson of the same
    // name.
    body["name"] = ::toJson(name);
    body["type"] = ::toJson(type);
    putNonEmptyText(body, "bankName", bankName);
    putNonEmptyText(body, "accountHolderName", accountHolderName);
    putNonEmptyText(body, "ifsc", ifsc);
    putNonEmptyText(body, "branch", branch);
    // NaN fails this comparison as well and is left out.
    if (openingBalance && *openingBalance > 0)
        body["openingBalance"] = *openingBalance;
    return body;
}
