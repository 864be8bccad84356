#pragma once

#include <QDate>
#include <QString>

#include <optional>

// A return is never dated before its document: while the document is dated after today, nothing
// can come back against it yet.
namespace EarlyReturn {

// What a return dialog says in place of sending a return recorded today against a document
// (documentWord: "bill", "purchase") of documentDay (IST days), as the back-end would refuse it;
// none from that day on.
std::optional<QString> refusal(const QString &documentWord, QDate documentDay, QDate today);

} // namespace EarlyReturn
