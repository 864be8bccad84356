#pragma once

#include <cstddef>
#include <string_view>

namespace devbackend {

// Checks of the shape of short texts (codes, numbers, dates), written out by hand: std::regex
// costs every source that uses it seconds of compile time.

// The number of ASCII digits in text from position from on.
std::size_t digitRun(std::string_view text, std::size_t from = 0);
// Whether text is only ASCII digits, at least min and at most max of them.
bool isDigits(std::string_view text, std::size_t min, std::size_t max);
bool isAsciiLetterOrDigit(char c);
bool isAsciiUpper(char c);

} // namespace devbackend
