#pragma once

#include <optional>
#include <string>

namespace devbackend {

// The one check of a GSTIN every route and the import share, before anything is stored: 15
// characters, a GST state or territory code, the PAN (five letters, four digits, a letter), the
// registration number under it, a letter, and the check character over the first 14. Lower case
// is read as upper case. The state code decides CGST and SGST against IGST, so a mistyped digit
// must not pass.
struct GstinCheck {
    // The text upper-cased, as it is stored.
    static std::string normalised(const std::string &text);
    // Why text (already normalised) is not a GSTIN, naming what is wrong; nothing when it is one.
    static std::optional<std::string> problem(const std::string &text);
    // The check character of the first 14 characters (upper-case letters and digits).
    static char checkCharacter(const std::string &first14);
};

} // namespace devbackend
