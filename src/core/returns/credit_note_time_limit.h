#pragma once

#include <QDate>
#include <QString>

#include <optional>

// A GST credit note lowers the tax of a supply only until 30 November after the end of the
// supply's financial year (April to March); the back-end records a later return without a tax
// adjustment and leaves it out of GSTR-1.
namespace CreditNoteTimeLimit {

// The last day a credit note may lower the tax of a bill dated billDay (IST days).
QDate deadline(QDate billDay);

// What a return dialog says before a return recorded today against a bill of billDay is sent,
// when it is past the limit: why and until when; none while a credit note is still in time.
std::optional<QString> notice(QDate billDay, QDate today);

} // namespace CreditNoteTimeLimit
