#pragma once

#include "core/api/type_error.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

// Objects keep their keys in the order written and read; integers stay distinct from decimals.
using Json = nlohmann::ordered_json;

// The deepest nesting of arrays and objects read or written; no record of the back-end comes
// near it, and deeper text costs seconds to parse and more stack than there is to write.
inline constexpr int maxJsonDepth = 256;

// Parses UTF-8 JSON text. Raises FormatError when it is not JSON or nests deeper than
// maxJsonDepth.
Json parseJson(const QByteArray &utf8);

// Compact UTF-8 JSON text. Raises FormatError for a non-finite number anywhere in the value,
// which JSON cannot carry (it would otherwise go out as null), and for a value nested deeper
// than maxJsonDepth.
QByteArray serializeJson(const Json &value);

// A JSON string holding text.
Json toJson(const QString &text);

// Writes text under key unless it is missing or empty, as request bodies leave both out.
void putNonEmptyText(Json &body, const char *key, const std::optional<QString> &text);

// The text of a JSON string; TypeError for anything else. what names the value in the message.
QString jsonToString(const Json &value, std::string_view what = "value");

// Typed reads of an object's members. The required forms raise TypeError when the member is
// missing, null or of another type; the optional forms give nothing for a missing or null
// member and raise TypeError for another type. Every read raises TypeError when object is
// not an object.
QString jsonString(const Json &object, std::string_view key);
std::optional<QString> jsonOptionalString(const Json &object, std::string_view key);
// Any number, integer or decimal.
double jsonDouble(const Json &object, std::string_view key);
std::optional<double> jsonOptionalDouble(const Json &object, std::string_view key);
// Integers only: a decimal such as 12.0 is refused.
qint64 jsonInt(const Json &object, std::string_view key);
std::optional<qint64> jsonOptionalInt(const Json &object, std::string_view key);
bool jsonBool(const Json &object, std::string_view key);
std::optional<bool> jsonOptionalBool(const Json &object, std::string_view key);
const Json &jsonObject(const Json &object, std::string_view key);
const Json *jsonOptionalObject(const Json &object, std::string_view key);
const Json &jsonArray(const Json &object, std::string_view key);
const Json *jsonOptionalArray(const Json &object, std::string_view key);

// Every element of a JSON array, decoded as T.
template <typename T>
QList<T> listOf(const Json &array)
{
    if (!array.is_array())
        throw TypeError(QStringLiteral("Expected a JSON array"));
    QList<T> items;
    items.reserve(static_cast<qsizetype>(array.size()));
    for (const Json &item : array)
        items.append(T::fromJson(item));
    return items;
}
