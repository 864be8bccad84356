#pragma once

#include <nlohmann/json.hpp>

namespace devbackend {

using Json = nlohmann::ordered_json;

// What a party's statement adds up to.
struct StatementTotals {
    double debits = 0;
    double credits = 0;
};

// Puts a statement's lines (objects with "date", "debit" and "credit") oldest first, equal
// instants in the order given, and writes each line's running "balance" right after its
// "credit"; returns the sums of the debits and the credits, rounded to the paisa.
StatementTotals addRunningBalance(Json &lines);

} // namespace devbackend
