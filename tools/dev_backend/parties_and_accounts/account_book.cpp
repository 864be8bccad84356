#include "dev_backend/parties_and_accounts/account_book.h"

#include <algorithm>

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

const AccountBook::Movement &AccountBook::record(Account &account, std::string movementId, double amount,
                                                 std::string type, std::optional<std::string> note,
                                                 std::string createdAt)
{
    account.balance += amount;
    movements.push_back({std::move(movementId), account.id, amount, account.balance, std::move(type), std::move(note),
                         std::move(createdAt)});
    return movements.back();
}

} // namespace devbackend
