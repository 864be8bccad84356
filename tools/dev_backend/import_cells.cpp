#include "import_cells.h"

#include "catalog_store.h"

#include <regex>

namespace devbackend {

std::optional<std::string> givenCell(const std::map<std::string, std::string> &cells, const std::string &key)
{
    const auto it = cells.find(key);
    if (it == cells.end())
        return std::nullopt;
    std::string text = trimSpaces(it->second);
    return text.empty() ? std::nullopt : std::optional(std::move(text));
}

std::optional<double> plainNumber(const std::string &text)
{
    static const std::regex decimal(R"([+-]?([0-9]+(\.[0-9]*)?|\.[0-9]+))");
    if (!std::regex_match(text, decimal))
        return std::nullopt;
    return std::stod(text);
}

std::optional<std::chrono::year_month_day> importDay(const std::string &text)
{
    static const std::regex iso(R"(([0-9]{4})-([0-9]{1,2})-([0-9]{1,2}))");
    static const std::regex indian(R"(([0-9]{1,2})/([0-9]{1,2})/([0-9]{4}))");
    std::smatch m;
    int year = 0;
    unsigned month = 0, day = 0;
    if (std::regex_match(text, m, iso)) {
        year = std::stoi(m[1]);
        month = unsigned(std::stoi(m[2]));
        day = unsigned(std::stoi(m[3]));
    } else if (std::regex_match(text, m, indian)) {
        day = unsigned(std::stoi(m[1]));
        month = unsigned(std::stoi(m[2]));
        year = std::stoi(m[3]);
    } else {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
    if (!date.ok())
        return std::nullopt;
    return date;
}

} // namespace devbackend
