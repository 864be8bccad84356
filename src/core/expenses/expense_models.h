#pragma once

#include "core/api/json.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// Money the shop spent outside purchases of stock, paid from one of its money accounts. It
// carries no GST.
struct Expense {
    QString id;
    std::optional<QString> categoryId;
    std::optional<QString> accountId; // none for expenses kept from before accounts were named
    std::optional<QString> accountName;
    double amount = 0;
    QDateTime expenseDate; // UTC; its IST day is the day of the expense
    std::optional<QString> note;
    // The version the record was read at, sent back with an edit of it; none from a back-end
    // that sends none.
    std::optional<qint64> version = std::nullopt;

    // TypeError for a missing required member or a member of the wrong type, FormatError for a
    // date that is not an instant.
    static Expense fromJson(const Json &json);
    bool operator==(const Expense &) const = default;
};

// A name the user files expenses under; categories are created, never renamed or removed.
struct ExpenseCategory {
    QString id;
    QString name;

    static ExpenseCategory fromJson(const Json &json);
    bool operator==(const ExpenseCategory &) const = default;
};

// The first page of the expense list with the count and the sum of every expense that matches.
struct ExpensePage {
    QList<Expense> items;
    qint64 total = 0; // a JSON integer; 3.0 is refused
    double totalAmount = 0;

    static ExpensePage fromJson(const Json &json);
};

// The body of a new expense and the core of an edit. The day goes out as the instant at which
// it begins in India; the category is written only when set and the note only when not empty.
struct ExpenseInput {
    std::optional<QString> categoryId;
    QString accountId;
    double amount = 0;
    QDate expenseDate; // an IST calendar day
    QString note;

    Json toJson() const;
    bool operator==(const ExpenseInput &) const = default;
};

// An edit: the whole editable record, then the reason the change is recorded with.
struct UpdateExpenseInput {
    ExpenseInput input;
    QString reason;

    Json toJson() const;
    bool operator==(const UpdateExpenseInput &) const = default;
};
