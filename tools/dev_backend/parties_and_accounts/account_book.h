#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace devbackend {

// One store's money accounts (bank, cash, cheque) with every movement of money in or out of them.
// Balances are kept on the accounts and each movement records the balance it left behind.
struct AccountBook {
    struct Account {
        std::string id;
        std::string name;
        std::string type; // BANK, CASH or CHEQUE
        std::optional<std::string> bankName;
        std::optional<std::string> accountHolderName;
        std::optional<std::string> ifsc;
        std::optional<std::string> branch;
        double balance = 0;
    };
    struct Movement {
        std::string id;
        std::string accountId;
        double amount = 0; // signed: above zero money came in
        double resultingBalance = 0;
        std::string type; // OPENING_BALANCE, CAPITAL_IN, WITHDRAWAL, EXPENSE, TRANSFER_IN, TRANSFER_OUT
        std::optional<std::string> note;
        std::string createdAt; // ISO 8601, UTC
        std::optional<std::string> documentId; // the bill or purchase the money moved for
    };

    std::vector<Account> accounts;   // creation order
    std::vector<Movement> movements; // oldest first

    Account *account(const std::string &id);
    const Account *account(const std::string &id) const;
    bool hasMovements(const std::string &accountId) const;
    // Cash in hand cannot go below zero, a bank account may (an overdraft): the refusal of taking
    // amount out of account, with back (what the same request first puts back into it) counted as
    // available; nothing when the money is there or the account is no cash account.
    static std::optional<std::string> shortOfCash(const Account &account, double amount, double back = 0);
    // A document's money by account, signed as movements are: above zero money came in.
    using MoneyByAccount = std::map<std::string, double>;
    // How a kind of document moves money: its movement type, the type of what takes it back, and
    // the sign its amounts have (+1 money in, -1 money out).
    struct Posting {
        std::string type;
        std::string reversalType;
        int sign = 1;
        std::string note;
        std::optional<std::string> documentId;
    };
    // Moves each account by the difference between what a document moved before and what it
    // moves now, one movement for each account that changes (none for one that does not): the
    // document's type when it now moves more its own way, its reversal type when less. An edit
    // that keeps a payment posts nothing for it; a deletion (after empty) takes everything back.
    void postDifference(const MoneyByAccount &before, const MoneyByAccount &after, const Posting &posting,
                        const std::string &movementId, const std::string &createdAt);
    // Whether a movement counts as money in: by its sign, but a reversal counts on the side of
    // what it takes back (as less of it), so that reversals do not swell money in and out.
    static bool countsAsIn(const Movement &movement);
    // The type a movement is counted under: a reversal under the type it takes back.
    static std::string countedType(const Movement &movement);

    // Puts the movements in date order (equal dates as they were) and works each one's resulting
    // balance out again in that order; the balances stay.
    void orderByDate();
    // Moves the account's balance by amount and appends the movement.
    const Movement &record(Account &account, std::string movementId, double amount, std::string type,
                           std::optional<std::string> note, std::string createdAt,
                           std::optional<std::string> documentId = std::nullopt);

    // Sharma General Store's accounts: cash in hand, two bank accounts (one overdrawn) and a cheque
    // account, with opening balances, manual entries and transfers.
    static AccountBook demo();
    // The account every store starts with: cash in hand, named "Cash", with nothing in it.
    static Account cashInHand();
};

} // namespace devbackend
