#pragma once

#include <nlohmann/json.hpp>

namespace devbackend {

using Json = nlohmann::ordered_json;

// What a party's statement adds up to, by the kind of each line ("type"): what was charged is
// the documents' value ("INVOICE", "PURCHASE") less the goods that came back ("RETURN" and the
// notes, "CREDIT_NOTE", "DEBIT_NOTE", by their credit); what was paid is the money paid less the
// money that went back with returns (a return's debit). So a note is never counted as paid, and
// charged less paid is the closing balance.
struct StatementTotals {
    double charged = 0;
    double paid = 0;

    double due() const;
};

// Puts a statement's lines (objects with "date", "type", "debit" and "credit") oldest first,
// equal instants in the order given, and writes each line's running "balance" right after its
// "credit"; returns the totals, rounded to the paisa.
StatementTotals addRunningBalance(Json &lines);

} // namespace devbackend
