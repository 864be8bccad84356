#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>

namespace devbackend {

// A row's cell trimmed; none when the field is not mapped or the cell is blank.
std::optional<std::string> givenCell(const std::map<std::string, std::string> &cells, const std::string &key);

// Plain decimal numbers only: no group separators, exponents or words such as "inf".
std::optional<double> plainNumber(const std::string &text);

// A calendar day written yyyy-mm-dd or dd/mm/yyyy.
std::optional<std::chrono::year_month_day> importDay(const std::string &text);

} // namespace devbackend
