#pragma once

#include "core/api/json.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <string_view>

// Instants as the back-end writes them: ISO 8601 date and time with seconds, an optional
// fraction of a second (read to the millisecond), and "Z" or an offset "+hh:mm"/"-hh:mm"
// ("2024-05-09T18:30:00.000Z", "2024-05-10T00:00:00+05:30"). Anything else (no zone, a date
// alone, a day or hour out of range) fails the record. Results are flagged UTC.

// FormatError for text that is not such an instant.
QDateTime parseJsonDateTime(const QString &text);

// The member as an instant: TypeError when it is missing, null or not text, FormatError when
// the text is not an instant.
QDateTime jsonDateTime(const Json &object, std::string_view key);
// Nothing for a missing or null member; otherwise as jsonDateTime.
std::optional<QDateTime> jsonOptionalDateTime(const Json &object, std::string_view key);

// An instant as request bodies carry it: UTC with milliseconds and "Z" ("2024-05-09T18:30:00.000Z").
QString jsonDateTimeText(const QDateTime &instant);
