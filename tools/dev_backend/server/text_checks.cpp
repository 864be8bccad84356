/*
 * Judges text by its bytes or characters and derives comparable or printable forms of it. The
 * checks for invisible characters and printableText walk UTF-8 through characterAt, which yields
 * at least one byte's progress even on malformed input, and carry the previous character along,
 * since joiners and variation selectors are judged by what they follow. The checks of fixed
 * formats compare ASCII bytes directly, so the locale plays no part. nameKey relies on Qt's
 * Unicode tables instead.
 */
#include "dev_backend/server/text_checks.h"

#include <QChar>
#include <QList>
#include <QString>

#include <algorithm>
#include <utility>

namespace devbackend {

namespace {

// The character that starts at text[at] and its length in bytes; a malformed one as one byte of
// no meaning here (U+FFFD).
std::pair<char32_t, std::size_t> characterAt(std::string_view text, std::size_t at)
{
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return {lead, 1};
    std::size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    // No length was set for 0x80 to 0xBF, which only continue a character, nor for 0xC0, 0xC1 and
    // 0xF5 upwards, which start none. The size test keeps the loop below from reading past the
    // end.
    if (length == 0 || at + length > text.size())
        return {0xFFFD, 1};
    // Keeps the lead byte's own bits, 5, 4 or 3 of them for lengths 2, 3 and 4. For 0xC3 0xA9:
    // 0xC3 & 0x1F is 3, then (3 << 6) | 0x29 is 0xE9.
    char32_t code = lead & (0xFF >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return {0xFFFD, 1};
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // The smallest code each length may carry, indexed by length. It refuses overlong forms: 0xE0
    // 0x80 0x80 decodes to 0, below 0x800. Surrogates and codes above 0x10FFFF are refused with
    // them.
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {0xFFFD, 1};
    return {code, length};
}

bool within(char32_t c, char32_t first, char32_t last)
{
    return c >= first && c <= last;
}

bool isVariationSelector(char32_t c)
{
    return within(c, 0xFE00, 0xFE0F);
}

// Whether c has no shape of its own: private use, unassigned (noncharacters among them), or a
// format character other than the joiners, whose place shapesPrevious judges. Qt's tables say
// which code points are which.
bool hasNoShape(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
        return true;
    case QChar::Other_Format:
        return c != 0x200C && c != 0x200D;
    default:
        return false;
    }
}

// Whether c shows as nothing wherever it stands (see hasInvisibleCharacter).
bool isAlwaysInvisible(char32_t c)
{
    // Tab and line breaks are let through here; hasLineBreak looks for those.
    if (c < 0x20)
        return c != '\t' && c != '\n' && c != '\r';
    if (c < 0x7F)
        return false;
    return within(c, 0x7F, 0x9F) || c == 0xAD || c == 0x34F || c == 0x61C || c == 0x115F || c == 0x1160
           || c == 0x17B4 || c == 0x17B5 || within(c, 0x180B, 0x180F) || c == 0x200B || c == 0x200E || c == 0x200F
           || within(c, 0x2028, 0x202E) || within(c, 0x2060, 0x206F) || c == 0x2800 || c == 0x3164 || c == 0xFEFF
           || c == 0xFFA0 || within(c, 0xFFF0, 0xFFFB) || within(c, 0x1BCA0, 0x1BCA3) || within(c, 0x1D173, 0x1D17A)
           || within(c, 0xE0000, 0xE0FFF) || hasNoShape(c);
}

// Whether c, invisible itself, shapes the character before it, previous (0 at the start).
bool shapesPrevious(char32_t c, char32_t previous)
{
    // Arabic and the Indic blocks from Devanagari to Sinhala, where a joiner changes how
    // neighbouring letters are drawn.
    const bool joinsLetters = within(previous, 0x600, 0x6FF) || within(previous, 0x900, 0xDFF);
    if (c == 0x200C)
        return joinsLetters;
    // The joiner also links emoji into one picture: in 0x1F468 0x200D 0x1F469 it follows a code
    // above 0x1F000, and in 0x2764 0xFE0F 0x200D it follows a variation selector.
    if (c == 0x200D)
        return joinsLetters || previous == 0xFE0F || previous >= 0x1F000;
    // One selector per character: a second in a row has a selector before it and counts as hidden,
    // as does one after "a" (0x61).
    if (isVariationSelector(c))
        return previous >= 0x2000 && !isVariationSelector(previous);
    return false;
}

// Whether c hides itself where it stands, after previous (0 at the start).
bool isHidden(char32_t c, char32_t previous)
{
    const bool shaping = c == 0x200C || c == 0x200D || isVariationSelector(c);
    return isAlwaysInvisible(c) || (shaping && !shapesPrevious(c, previous));
}

// The Latin letter that a Cyrillic or Greek letter, case folded, looks like in either case ("Ѕ"
// and "S", "В" and "B"); any other character as it is.
char32_t latinLookAlike(char32_t c)
{
    // Must stay sorted by the first member, because lower_bound searches it by halves. Only
    // lower-case forms are listed, so the caller has to fold case first.
    static const std::pair<char32_t, char32_t> lookAlikes[] = {
        {0x3B1, 'a'}, {0x3B2, 'b'}, {0x3B5, 'e'}, {0x3B6, 'z'}, {0x3B7, 'h'}, {0x3B9, 'i'}, {0x3BA, 'k'},
        {0x3BC, 'm'}, {0x3BD, 'n'}, {0x3BF, 'o'}, {0x3C1, 'p'}, {0x3C4, 't'}, {0x3C5, 'y'}, {0x3C7, 'x'},
        {0x3F2, 'c'}, {0x430, 'a'}, {0x432, 'b'}, {0x435, 'e'}, {0x43A, 'k'}, {0x43C, 'm'}, {0x43D, 'h'},
        {0x43E, 'o'}, {0x440, 'p'}, {0x441, 'c'}, {0x442, 't'}, {0x443, 'y'}, {0x445, 'x'}, {0x455, 's'},
        {0x456, 'i'}, {0x458, 'j'}, {0x4BB, 'h'}, {0x4CF, 'l'}, {0x501, 'd'}, {0x51B, 'q'}, {0x51D, 'w'},
    };
    const auto found = std::lower_bound(std::begin(lookAlikes), std::end(lookAlikes), c,
                                        [](const auto &entry, char32_t wanted) { return entry.first < wanted; });
    return found != std::end(lookAlikes) && found->first == c ? found->second : c;
}

// The characters an address's part before the "@" may hold besides letters, digits and the dots
// between them (RFC 5322's atext).
bool isAddressSymbol(char c)
{
    return std::string_view("!#$%&'*+-/=?^_`{|}~").find(c) != std::string_view::npos;
}

// Whether label is one part of a domain name: letters, digits and hyphens, not at either end.
bool isDomainLabel(std::string_view label)
{
    // The empty test comes first because front() and back() need at least one character.
    return !label.empty() && label.front() != '-' && label.back() != '-'
           && std::all_of(label.begin(), label.end(), [](char c) { return isAsciiLetterOrDigit(c) || c == '-'; });
}

} // namespace

std::size_t digitRun(std::string_view text, std::size_t from)
{
    std::size_t end = from;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    return end - from;
}

bool isDigits(std::string_view text, std::size_t min, std::size_t max)
{
    // With a min of 0, empty text passes.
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

bool hasInvisibleCharacter(std::string_view text)
{
    char32_t previous = 0;
    for (std::size_t at = 0; at < text.size();) {
        const auto [c, length] = characterAt(text, at);
        // At the start previous is 0, which no joiner or selector can shape, so a leading one is
        // found hidden.
        if (isHidden(c, previous))
            return true;
        previous = c;
        at += length;
    }
    return false;
}

bool hasLetterOrDigit(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const auto [c, length] = characterAt(text, at);
        if (c != 0xFFFD && QChar::isLetterOrNumber(c))
            return true;
        at += length;
    }
    return false;
}

bool isPhoneNumber(std::string_view text)
{
    // Only digits count towards the 6 to 15: "+91 (22) 1234-5678" has 12. One plus may stand
    // anywhere before the first digit, and brackets need not pair.
    std::size_t digits = 0;
    bool plus = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '+' && digits == 0 && !plus)
            plus = true;
        else if (std::string_view(" -()").find(c) == std::string_view::npos)
            return false;
    }
    return digits >= 6 && digits <= 15;
}

bool isIfsc(std::string_view text)
{
    const auto isLetter = [](char c) { return isAsciiLetterOrDigit(c) && !(c >= '0' && c <= '9'); };
    // The size is tested first, so the fixed offsets after it stay in range. "ABCD0123456" passes:
    // four letters, a zero, then six letters or digits, in either case.
    return text.size() == 11 && std::all_of(text.begin(), text.begin() + 4, isLetter) && text[4] == '0'
           && std::all_of(text.begin() + 5, text.end(), isAsciiLetterOrDigit);
}

std::string nameKey(std::string_view text)
{
    // Compatibility normalisation turns variants such as full-width letters into their plain
    // forms, and folding then leaves the lower-case letters latinLookAlike expects.
    const QString folded = QString::fromUtf8(text.data(), qsizetype(text.size()))
                               .normalized(QString::NormalizationForm_KC)
                               .toCaseFolded();
    std::u32string key;
    bool blank = false;
    for (const char32_t c : folded.toUcs4()) {
        if (QChar::isSpace(c)) {
            // A space is only noted here and written when another character follows, so runs
            // shrink to one and the ends are trimmed: "  Acme   LTD " becomes "acme ltd".
            blank = !key.empty();
            continue;
        }
        if (blank)
            key.push_back(' ');
        blank = false;
        // Applied to every letter, also in a wholly Cyrillic word: "сор" gives Latin "cop". The
        // key is therefore for comparing names, not for showing them.
        key.push_back(latinLookAlike(c));
    }
    return QString::fromUcs4(key.data(), qsizetype(key.size())).toStdString();
}

bool hasLineBreak(std::string_view text)
{
    return text.find_first_of("\t\n\r") != std::string_view::npos;
}

// ASCII only: a letter of another script that looks like a Latin one would make a look-alike user.
bool isEmailAddress(std::string_view text)
{
    const std::size_t at = text.find('@');
    // at is also the length of the part before the "@", so that part has 1 to 64 characters.
    if (text.size() > 254 || at == std::string_view::npos || at == 0 || at > 64
        || text.find('@', at + 1) != std::string_view::npos)
        return false;
    const std::string_view local = text.substr(0, at);
    if (local.front() == '.' || local.back() == '.' || local.find("..") != std::string_view::npos
        || !std::all_of(local.begin(), local.end(),
                        [](char c) { return isAsciiLetterOrDigit(c) || c == '.' || isAddressSymbol(c); }))
        return false;
    const std::string_view domain = text.substr(at + 1);
    std::size_t labels = 0;
    // Running while start equals the size gives a last, empty label to an empty domain or one
    // ending in a dot, and isDomainLabel refuses it. For "example.com" start goes 0, 8, 12 and
    // labels ends at 2.
    for (std::size_t start = 0; start <= domain.size(); ++labels) {
        const std::size_t end = std::min(domain.find('.', start), domain.size());
        if (!isDomainLabel(domain.substr(start, end - start)))
            return false;
        start = end + 1;
    }
    return labels >= 2;
}

std::string normalisedEmail(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    // Only spaces are trimmed; a tab or line break at either end stays in the address.
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    std::string address(text);
    for (char &c : address) {
        if (isAsciiUpper(c))
            c = char(c - 'A' + 'a');
    }
    return address;
}

std::string printableText(std::string_view text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    char32_t previous = 0;
    for (std::size_t at = 0; at < text.size();) {
        const auto [c, length] = characterAt(text, at);
        // The length tells a malformed byte from a real U+FFFD, which takes three bytes and is
        // copied as it is. A stray 0xFF comes out as "<0xFF>".
        if (c == 0xFFFD && length == 1) {
            const auto byte = static_cast<unsigned char>(text[at]);
            // The test below 0x20 adds tab and the line breaks, which isHidden lets pass, so the
            // result stays on one line.
            out.append("<0x").append(1, hex[byte >> 4]).append(1, hex[byte & 15]).append(1, '>');
        } else if (c < 0x20 || isHidden(c, previous)) {
            std::string digits;
            // Takes the lowest four bits first and puts each digit in front, padding to four: a
            // line feed gives "<U+000A>", while 0xE0001 keeps its five digits.
            for (char32_t rest = c; rest != 0 || digits.size() < 4; rest >>= 4)
                digits.insert(digits.begin(), hex[rest & 15]);
            out.append("<U+").append(digits).append(1, '>');
        } else {
            out.append(text.substr(at, length));
        }
        previous = c;
        at += length;
    }
    return out;
}

} // namespace devbackend
