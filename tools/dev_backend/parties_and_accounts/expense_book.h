#pragma once

#include <optional>
#include <string>
#include <vector>

namespace devbackend {

// One store's expense book: money spent outside purchases of stock, each paid from a money
// account, and the flat list of categories it is filed under.
struct ExpenseBook {
    struct Category {
        std::string id;
        std::string name;
    };
    struct Expense {
        std::string id;
        std::optional<std::string> categoryId;
        std::optional<std::string> accountId; // none for entries kept from before accounts were named
        double amount = 0;
        std::string expenseDate; // ISO 8601, UTC
        std::optional<std::string> note;
    };

    std::vector<Category> categories; // creation order
    std::vector<Expense> expenses;    // creation order

    Expense *expense(const std::string &id);
    const Category *category(const std::string &id) const;
    // A category whose name equals name ignoring ASCII case, or null.
    const Category *categoryNamed(const std::string &name) const;
    // The expense's category, "Uncategorized" when it has none or it is gone.
    std::string categoryNameOf(const Expense &expense) const;
    // What the expense's account movement says, its category and its note as the expense register
    // shows them: "Expense: Utilities · 500 + 18% GST 90", "Expense: Rent".
    std::string movementNote(const Expense &expense) const;

    // Sharma General Store's book: Rent, Salary, Utilities and Tea & snacks, and 25 expenses over
    // March and April 2025 (some uncategorised, one of a category that is gone, one without an
    // account, one at 20:00 UTC, which is the next day in India). They predate the account book's
    // demo history, so they are not among its movements.
    static ExpenseBook demo();
};

} // namespace devbackend
