/*
 * Reads single cells of an imported row: trimmed text, a plain number or a calendar day. Each
 * function gives nullopt for what it does not accept and leaves the wording of the error to its
 * caller. The number and day readers measure runs of digits with digitRun and accept a text only
 * when those runs and their separators account for the whole of it.
 */
#include "dev_backend/import/import_cells.h"

#include "dev_backend/catalogue/catalog_store.h"
#include "dev_backend/server/text_checks.h"

#include <vector>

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
    // [+-]? then digits with an optional fraction, or a fraction alone.
    const std::size_t sign = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    const std::size_t whole = digitRun(text, sign);
    const bool point = text.size() > sign + whole && text[sign + whole] == '.';
    const std::size_t fraction = point ? digitRun(text, sign + whole + 1) : 0;
    // "-12.50" adds up to 1 + 2 + 1 + 2 = 6, its full length. "1e5" stops after one digit and
    // fails, and "." has no digits at all; "5." and ".5" pass.
    if (sign + whole + (point ? 1 : 0) + fraction != text.size() || whole + fraction == 0)
        return std::nullopt;
    return std::stod(text);
}

std::optional<std::chrono::year_month_day> importDay(const std::string &text)
{
    // Three runs of digits between two separators of one kind.
    std::vector<std::string> parts;
    char separator = 0;
    for (std::size_t at = 0;;) {
        const std::size_t digits = digitRun(text, at);
        parts.push_back(text.substr(at, digits));
        at += digits;
        if (at == text.size())
            break;
        // The first separator sets the kind, so "05/03-2025" is refused here.
        if (separator && text[at] != separator)
            return std::nullopt;
        separator = text[at++];
    }
    const auto widths = [&parts](std::size_t first, std::size_t second, std::size_t third) {
        const auto within = [](const std::string &part, std::size_t wide) {
            // A year needs exactly four digits, a day or month one or two: 5/3/2025 passes and
            // 05/03/25 does not.
            return wide == 4 ? part.size() == 4 : part.size() >= 1 && part.size() <= 2;
        };
        return parts.size() == 3 && within(parts[0], first) && within(parts[1], second) && within(parts[2], third);
    };
    int year = 0;
    unsigned month = 0, day = 0;
    // The separator decides the order of the parts. Widths are checked first, so stoi gets one to
    // four digits.
    if (separator == '-' && widths(4, 2, 2)) {
        year = std::stoi(parts[0]);
        month = unsigned(std::stoi(parts[1]));
        day = unsigned(std::stoi(parts[2]));
    } else if (separator == '/' && widths(2, 2, 4)) {
        day = unsigned(std::stoi(parts[0]));
        month = unsigned(std::stoi(parts[1]));
        year = std::stoi(parts[2]);
    } else {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
    // Refuses days the calendar lacks, such as 31/02/2025 or a month 13.
    if (!date.ok())
        return std::nullopt;
    return date;
}

} // namespace devbackend
