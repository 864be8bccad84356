#include "dev_backend/parties_and_accounts/account_book.h"

#include <algorithm>
#include <cstdio>

namespace devbackend {

AccountBook::Account *AccountBook::account(const std::string &id)
{
    const auto it = std::find_if(accounts.begin(), accounts.end(), [&](const Account &a) { return a.id == id; });
    return it == accounts.end() ? nullptr : &*it;
}

const AccountBook::Account *AccountBook::account(const std::string &id) const
{
    return const_cast<AccountBook *>(this)->account(id);
}

bool AccountBook::hasMovements(const std::string &accountId) const
{
    return std::any_of(movements.begin(), movements.end(), [&](const Movement &m) { return m.accountId == accountId; });
}

std::optional<std::string> AccountBook::shortOfCash(const Account &account, double amount, double back)
{
    const double available = account.balance + back;
    // Half a paisa of slack: balances are sums of two-decimal amounts.
    if (account.type != "CASH" || amount <= available + 0.005)
        return std::nullopt;
    char text[48];
    std::snprintf(text, sizeof text, "%.2f", std::max(available, 0.0));
    return "Not enough cash in " + account.name + ": ₹" + text + " available.";
}

const AccountBook::Movement &AccountBook::record(Account &account, std::string movementId, double amount,
                                                 std::string type, std::optional<std::string> note,
                                                 std::string createdAt, std::optional<std::string> documentId)
{
    account.balance += amount;
    movements.push_back({std::move(movementId), account.id, amount, account.balance, std::move(type), std::move(note),
                         std::move(createdAt), std::move(documentId)});
    return movements.back();
}

} // namespace devbackend
