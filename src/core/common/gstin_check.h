#pragma once

#include <QString>

#include <optional>

// What every field that takes a GSTIN checks before anything is sent, as the back-end does: 15
// characters, a GST state or territory code, the PAN (five letters, four digits, a letter), the
// registration number under it, a letter and the check character over the first 14. The state
// code decides CGST and SGST against IGST, so a mistyped digit must not pass. Letters are taken
// in upper case.
namespace GstinCheck {

// The text trimmed and in upper case, as it is sent.
QString normalised(const QString &text);

// Why the normalised text is not a GSTIN, naming what is wrong; none when it is one.
std::optional<QString> problem(const QString &normalisedText);

// The problem of an optional field's text: none when it is blank.
std::optional<QString> fieldProblem(const QString &text);

} // namespace GstinCheck
