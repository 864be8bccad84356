/*
 * Checks the text of a GSTIN and works out its check character. problem runs from the cheapest
 * test to the most telling one and returns the first failure as a message. Its order matters: the
 * length is settled before any position is read, and the characters before their values are
 * summed. Callers pass text through normalised first, as lower case is refused here.
 */
#include "dev_backend/server/gstin_check.h"

#include "dev_backend/server/text_checks.h"

#include <algorithm>

namespace devbackend {

namespace {

constexpr char alphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

int valueOf(char c)
{
    // Holds for digits and upper-case letters only: '7' is 7, 'A' is 10 and 'Z' is 35.
    return c >= '0' && c <= '9' ? c - '0' : c - 'A' + 10;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The GST state and territory codes: 01 to 38, and 97 for other territory.
bool isStateCode(const std::string &code)
{
    if (!isDigits(code, 2, 2))
        return false;
    const int number = (code[0] - '0') * 10 + (code[1] - '0');
    return (number >= 1 && number <= 38) || number == 97;
}

} // namespace

std::string GstinCheck::normalised(const std::string &text)
{
    std::string upper = text;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
    return upper;
}

char GstinCheck::checkCharacter(const std::string &first14)
{
    // Each character's value, doubled at every second place, folded into base 36 and summed.
    int sum = 0;
    for (std::size_t i = 0; i < 14 && i < first14.size(); ++i) {
        const int product = valueOf(first14[i]) * (i % 2 == 0 ? 1 : 2);
        // Adds the two base-36 digits of the product: 'Z' at a doubled place gives 70, which is 1
        // and 34, so 35 is added.
        sum += product / 36 + product % 36;
    }
    // The outer remainder matters when the sum is a multiple of 36: 36 - 0 would index past the
    // last character, and it becomes 0.
    return alphabet[(36 - sum % 36) % 36];
}

std::optional<std::string> GstinCheck::problem(const std::string &text)
{
    if (text.size() != 15)
        return "GSTIN must have 15 characters; this one has " + std::to_string(text.size()) + ".";
    if (!std::all_of(text.begin(), text.end(), [](char c) { return isDigit(c) || isAsciiUpper(c); }))
        return std::string("GSTIN may hold only letters and digits.");
    if (!isStateCode(text.substr(0, 2)))
        return "GSTIN starts with " + text.substr(0, 2) + ", which is not a GST state or territory code.";
    const auto letters = [&text](std::size_t from, std::size_t count) {
        return std::all_of(text.begin() + from, text.begin() + from + count, isAsciiUpper);
    };
    // Counting from 0, the letters stand at 2 to 6, the digits at 7 to 10 and the last letter at
    // 11.
    if (!letters(2, 5) || digitRun(text, 7) < 4 || !letters(11, 1))
        return std::string("GSTIN characters 3 to 12 must be a PAN: five letters, four digits and a letter.");
    if (text[12] == '0')
        return std::string("GSTIN character 13 counts registrations under the PAN and cannot be 0.");
    if (!isAsciiUpper(text[13]))
        return std::string("GSTIN character 14 must be a letter (Z for most).");
    // The whole text can be passed, since the sum stops after 14 characters.
    if (checkCharacter(text) != text[14])
        return std::string("GSTIN check character (the last) does not match the rest: look for a typing mistake.");
    return std::nullopt;
}

} // namespace devbackend
