#include "core/api/json.h"

#include "core/api/format_error.h"
#include "core/api/json_tree_builder.h"
#include "core/api/type_error.h"

#include <cmath>
#include <limits>

namespace {

QString kindOf(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::null:
        return QStringLiteral("null");
    case Json::value_t::boolean:
        return QStringLiteral("a boolean");
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return QStringLiteral("an integer");
    case Json::value_t::number_float:
        return QStringLiteral("a decimal number");
    case Json::value_t::string:
        return QStringLiteral("text");
    case Json::value_t::array:
        return QStringLiteral("a list");
    case Json::value_t::object:
        return QStringLiteral("an object");
    default:
        return QStringLiteral("an unknown value");
    }
}

QString quotedKey(std::string_view name)
{
    return QLatin1Char('"') + QString::fromUtf8(name.data(), qsizetype(name.size())) + QLatin1Char('"');
}

[[noreturn]] void wrongType(std::string_view key, const QString &expected, const QString &found)
{
    throw TypeError(QStringLiteral("Expected %1 for %2, found %3").arg(expected, quotedKey(key), found));
}

const Json &requireObject(const Json &object, std::string_view key)
{
    if (!object.is_object())
        throw TypeError(QStringLiteral("Expected an object holding %1, found %2").arg(quotedKey(key), kindOf(object)));
    return object;
}

// The member, or nullptr when it is missing or null.
const Json *present(const Json &object, std::string_view key)
{
    const Json &checked = requireObject(object, key);
    const auto it = checked.find(key);
    if (it == checked.end() || it->is_null())
        return nullptr;
    return &*it;
}

const Json &required(const Json &object, std::string_view key, const QString &expected)
{
    const Json &checked = requireObject(object, key);
    const auto it = checked.find(key);
    if (it == checked.end())
        wrongType(key, expected, QStringLiteral("nothing"));
    return *it;
}

QString asString(const Json &value, std::string_view key)
{
    if (!value.is_string())
        wrongType(key, QStringLiteral("text"), kindOf(value));
    return QString::fromStdString(value.get_ref<const std::string &>());
}

double asDouble(const Json &value, std::string_view key)
{
    if (!value.is_number())
        wrongType(key, QStringLiteral("a number"), kindOf(value));
    return value.get<double>();
}

qint64 asInt(const Json &value, std::string_view key)
{
    if (value.is_number_unsigned()) {
        const auto unsignedValue = value.get<std::uint64_t>();
        if (unsignedValue > std::uint64_t(std::numeric_limits<qint64>::max()))
            wrongType(key, QStringLiteral("an integer in range"), QStringLiteral("a larger integer"));
        return qint64(unsignedValue);
    }
    if (!value.is_number_integer())
        wrongType(key, QStringLiteral("an integer"), kindOf(value));
    return value.get<qint64>();
}

bool asBool(const Json &value, std::string_view key)
{
    if (!value.is_boolean())
        wrongType(key, QStringLiteral("a boolean"), kindOf(value));
    return value.get<bool>();
}

// Raises FormatError for what cannot be written. Recurses at most maxJsonDepth levels.
void checkWritable(const Json &value, int depth)
{
    switch (value.type()) {
    case Json::value_t::number_float:
        if (!std::isfinite(value.get<double>()))
            throw FormatError(QStringLiteral("A number to be sent is not finite."));
        return;
    case Json::value_t::array:
    case Json::value_t::object:
        if (depth == maxJsonDepth)
            throw FormatError(QStringLiteral("A value to be sent is nested too deeply."));
        for (const Json &child : value)
            checkWritable(child, depth + 1);
        return;
    default:
        return;
    }
}

// Whether the text's arrays and objects nest deeper than maxJsonDepth, counting only brackets
// outside strings. Malformed text is left to the parser.
bool nestsTooDeeply(const QByteArray &text)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxJsonDepth)
                return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

} // namespace

Json parseJson(const QByteArray &utf8)
{
    if (nestsTooDeeply(utf8))
        throw FormatError(QStringLiteral("The reply is nested too deeply."));
    JsonTreeBuilder builder;
    if (!Json::sax_parse(utf8.cbegin(), utf8.cend(), &builder))
        throw FormatError(QStringLiteral("The reply is not valid JSON."));
    return builder.take();
}

QByteArray serializeJson(const Json &value)
{
    checkWritable(value, 0);
    try {
        return QByteArray::fromStdString(value.dump());
    } catch (const Json::exception &) {
        throw FormatError(QStringLiteral("A text to be sent is not valid UTF-8."));
    }
}

Json toJson(const QString &text)
{
    return text.toStdString();
}

void putNonEmptyText(Json &body, const char *key, const std::optional<QString> &text)
{
    if (text && !text->isEmpty())
        body[key] = toJson(*text);
}

QString jsonToString(const Json &value, std::string_view what)
{
    return asString(value, what);
}

QString jsonString(const Json &object, std::string_view key)
{
    return asString(required(object, key, QStringLiteral("text")), key);
}

std::optional<QString> jsonOptionalString(const Json &object, std::string_view key)
{
    const Json *value = present(object, key);
    return value ? std::optional(asString(*value, key)) : std::nullopt;
}

double jsonDouble(const Json &object, std::string_view key)
{
    return asDouble(required(object, key, QStringLiteral("a number")), key);
}

std::optional<double> jsonOptionalDouble(const Json &object, std::string_view key)
{
    const Json *value = present(object, key);
    return value ? std::optional(asDouble(*value, key)) : std::nullopt;
}

qint64 jsonInt(const Json &object, std::string_view key)
{
    return asInt(required(object, key, QStringLiteral("an integer")), key);
}

std::optional<qint64> jsonOptionalInt(const Json &object, std::string_view key)
{
    const Json *value = present(object, key);
    return value ? std::optional(asInt(*value, key)) : std::nullopt;
}

bool jsonBool(const Json &object, std::string_view key)
{
    return asBool(required(object, key, QStringLiteral("a boolean")), key);
}

std::optional<bool> jsonOptionalBool(const Json &object, std::string_view key)
{
    const Json *value = present(object, key);
    return value ? std::optional(asBool(*value, key)) : std::nullopt;
}

const Json &jsonObject(const Json &object, std::string_view key)
{
    const Json &value = required(object, key, QStringLiteral("an object"));
    if (!value.is_object())
        wrongType(key, QStringLiteral("an object"), kindOf(value));
    return value;
}

const Json *jsonOptionalObject(const Json &object, std::string_view key)
{
    const Json *value = present(object, key);
    if (value && !value->is_object())
        wrongType(key, QStringLiteral("an object"), kindOf(*value));
    return value;
}

const Json &jsonArray(const Json &object, std::string_view key)
{
    const Json &value = required(object, key, QStringLiteral("a list"));
    if (!value.is_array())
        wrongType(key, QStringLiteral("a list"), kindOf(value));
    return value;
}

const Json *jsonOptionalArray(const Json &object, std::string_view key)
{
    const Json *value = present(object, key);
    if (value && !value->is_array())
        wrongType(key, QStringLiteral("a list"), kindOf(*value));
    return value;
}
