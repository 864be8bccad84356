#pragma once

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
    // Moves the account's balance by amount and appends the movement.
    const Movement &record(Account &account, std::string movementId, double amount, std::string type,
                           std::optional<std::string> note, std::string createdAt,
                           std::optional<std::string> documentId = std::nullopt);

    // Sharma General Store's accounts: cash in hand, two bank accounts (one overdrawn) and a cheque
    // account, with opening balances, manual entries and transfers.
    static AccountBook demo();
};

} // namespace devbackend
