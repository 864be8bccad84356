#pragma once

#include <cstddef>
#include <string>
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

// Whether UTF-8 text holds a character that shows as nothing or changes how its neighbours show,
// so that two texts that look alike differ ("Amit Gaikwad" and "Amit\u200bGaikwad") or one shows
// reversed ("owner@evil.com"):
// - control characters: U+0000 to U+001F but tab, line feed and carriage return; U+007F to U+009F;
// - U+00AD, U+034F, U+061C, U+115F, U+1160, U+17B4, U+17B5, U+180B to U+180F, U+200B, U+200E,
//   U+200F, U+2028 to U+202E, U+2060 to U+206F, U+3164, U+FEFF, U+FFA0, U+FFF0 to U+FFFB,
//   U+1BCA0 to U+1BCA3, U+1D173 to U+1D17A, U+E0000 to U+E0FFF;
// - the joiners U+200C and U+200D, except right after a letter or sign of the Arabic block
//   (U+0600 to U+06FF, Urdu) or of the Indic blocks (U+0900 to U+0DFF), where they choose how
//   letters join; U+200D also right after U+FE0F or a character from U+1F000 up (emoji sequences);
// - the variation selectors U+FE00 to U+FE0F, except right after a character from U+2000 up that is
//   not one itself (an emoji's presentation: U+2764 U+FE0F, a red heart);
// - the blank braille pattern U+2800, and every code point with no shape of its own: format
//   characters (U+0605, U+06DD, U+13430; the joiners aside, as above), private use, unassigned ones
//   and noncharacters (U+FDD0, U+FFFF), which show as nothing or as whatever a font makes of them.
// A byte that starts no well-formed character is left to other checks.
bool hasInvisibleCharacter(std::string_view text);
// Whether text holds a tab, a line feed or a carriage return: what a one-line text (a name, a
// phone, a number) may not hold though a note may. U+0085, U+2028 and U+2029 are invisible
// characters above and held by no text.
bool hasLineBreak(std::string_view text);

// Whether UTF-8 text holds a letter or a digit of any script: what a name needs to show as one.
bool hasLetterOrDigit(std::string_view text);
// Whether text is a phone number as people write one: 6 to 15 ASCII digits, with a + before the
// first of them and spaces, hyphens or brackets among them, and nothing else.
bool isPhoneNumber(std::string_view text);
// Whether text is an IFSC: four ASCII letters, a 0, then six ASCII letters or digits.
bool isIfsc(std::string_view text);
// The form in which two names that look alike are one: compatibility forms folded (NFKC: a
// no-break space is a space, a full-width letter a letter), case folded, the Cyrillic and Greek
// letters that look like Latin ones read as those, and every run of blanks one space, none at
// either end. For UTF-8 text.
std::string nameKey(std::string_view text);

// Whether text is an e-mail address as the back-end takes one: at most 254 characters; before
// the one "@", 1 to 64 ASCII letters, digits and the symbols RFC 5322 allows, with single dots
// between them; after it, two or more dot-separated labels of ASCII letters, digits and inner
// hyphens. No blank, control, invisible or non-ASCII character, so no two addresses that look
// alike are two users.
bool isEmailAddress(std::string_view text);
// The address by which a user is known: blanks at either end dropped and ASCII letters in lower
// case, so "Owner@Demo.tessaly.in " signs in as owner@demo.tessaly.in.
std::string normalisedEmail(std::string_view text);

// text with every control character (tab and line breaks included), every invisible character
// (as hasInvisibleCharacter) and every malformed byte written as "<U+202E>" or "<0xFF>": for a
// console or log line, which a text from a request must not break, forge or turn around.
std::string printableText(std::string_view text);

} // namespace devbackend
