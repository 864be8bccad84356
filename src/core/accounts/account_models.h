#pragma once

#include "core/api/json.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// A place where the shop keeps money: a bank account, the cash in hand or a cheque account. The
// back-end owns the balance; it may be negative.
struct Account {
    QString id;
    QString name;
    QString type; // "BANK", "CASH" or "CHEQUE", as received
    std::optional<QString> bankName;
    std::optional<QString> accountHolderName;
    std::optional<QString> ifsc;
    std::optional<QString> branch;
    // Left out of the list (with the bank details) for a member who may not see accounts, whose
    // screens only pick an account: read as zero there, where nothing shows it.
    double balance = 0;
    // The version the record was read at, sent back with an edit of it; none from a back-end
    // that sends none.
    std::optional<qint64> version = std::nullopt;

    bool isBank() const { return type == QLatin1String("BANK"); }

    // TypeError for a missing required member or a member of the wrong type.
    static Account fromJson(const Json &json);
    bool operator==(const Account &) const = default;
};

// The balances by account type. The reply's accounts are checked but not kept.
struct AccountSummary {
    double totalBalance = 0;
    // By type word, in the order received; a type without accounts is missing.
    QList<std::pair<QString, double>> byType;

    // The total of a type; zero for a type the reply left out.
    double balanceOf(const QString &type) const;

    static AccountSummary fromJson(const Json &json);
    bool operator==(const AccountSummary &) const = default;
};

// One movement of money in or out of an account. Its id, accountId and accountType are checked
// but not kept.
struct AccountTransaction {
    double amount = 0; // above zero money came in; zero or below it went out
    double resultingBalance = 0;
    QString type; // the back-end's word: "TRANSFER_IN", "TRANSFER_OUT", "CAPITAL_IN", …
    std::optional<QString> note;
    QDateTime createdAt; // UTC
    // Sent by the lists that span several accounts.
    std::optional<QString> accountName;

    static AccountTransaction fromJson(const Json &json);
    bool operator==(const AccountTransaction &) const = default;
};

// A page of movements. The reply's total must be an integer but is not kept.
struct AccountTransactionPage {
    QList<AccountTransaction> items;

    static AccountTransactionPage fromJson(const Json &json);
};

// What a transfer made: the movement out of one account and the one into the other.
struct AccountTransfer {
    AccountTransaction from;
    AccountTransaction to;

    static AccountTransfer fromJson(const Json &json);
};

// The entries a user may post to an account by hand, in the order offered.
enum class ManualTransactionType { capitalIn, withdrawal, expense };

// "CAPITAL_IN", "WITHDRAWAL" or "EXPENSE".
QString wireWord(ManualTransactionType type);

// The body of account creation and update. Empty bank fields and an opening balance of zero or
// below are left out, so an update cannot ask for a field to be cleared by itself: the back-end
// takes the body as the whole record.
struct AccountInput {
    QString name;
    QString type;
    std::optional<QString> bankName;
    std::optional<QString> accountHolderName;
    std::optional<QString> ifsc;
    std::optional<QString> branch;
    std::optional<double> openingBalance;

    Json toJson() const;
    bool operator==(const AccountInput &) const = default;
};
