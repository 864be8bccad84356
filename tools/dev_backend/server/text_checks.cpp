#include "dev_backend/server/text_checks.h"

namespace devbackend {

std::size_t digitRun(std::string_view text, std::size_t from)
{
    std::size_t end = from;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    return end - from;
}

bool isDigits(std::string_view text, std::size_t min, std::size_t max)
{
    return digitRun(text) == text.size() && text.size() >= min && text.size() <= max;
}

bool isAsciiUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}

bool isAsciiLetterOrDigit(char c)
{
    return isAsciiUpper(c) || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

} // namespace devbackend
