#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <variant>

namespace devbackend {

using Json = nlohmann::ordered_json;

// The payment records of a bill's or purchase's payment lines ("accountId", "amount", and for a
// payment the document already holds its "id" and "paymentDate" as read). A line that names one
// of the edited document's payments and carries its account, its amount and, when it sends one,
// its date unchanged keeps that payment as it was: its id and the day it was made stay, so an
// edit moves no money between days. Every other line is a new payment with an id from newId,
// dated now. edited is the document's record before the edit, null for a new document.
// Gives the records, or the text to refuse the body with (an id or date that is not text). The
// lines' accounts and amounts are checked by the caller.
std::variant<Json, std::string> paymentRecordsOf(const Json &lines, const Json *edited,
                                                 const std::function<std::string()> &newId, const std::string &now);

} // namespace devbackend
