#pragma once

#include "core/api/json.h"

#include <QDateTime>
#include <QString>

#include <string_view>

// Instants in report replies, read the same way in every report record: an ISO 8601 date (a
// year of four to six digits, optionally signed; hyphens optional), optionally "T" or a space
// and a time (hours, optional minutes and seconds, colons optional, an optional fraction after
// "." or "," read to the millisecond), and an optional zone: "Z", "z" or an offset of hours and
// optional minutes, a space allowed before it. With a zone the result is that instant flagged
// UTC; without one it is the PC's local time. A date or time out of range fails.

// FormatError for any other text.
QDateTime parseReportDateTime(const QString &text);

// The member as an instant: TypeError when it is missing, null or not text, FormatError when the
// text is not a date-time.
QDateTime reportDateTime(const Json &object, std::string_view key);
