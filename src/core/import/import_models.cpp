#include "core/import/import_models.h"

#include "core/api/type_error.h"

#include <charconv>

namespace {

QStringList textList(const Json &array, std::string_view what)
{
    if (!array.is_array())
        throw TypeError(QStringLiteral("Expected a list of text for \"%1\"")
                            .arg(QString::fromUtf8(what.data(), qsizetype(what.size()))));
    QStringList texts;
    texts.reserve(qsizetype(array.size()));
    for (const Json &item : array)
        texts.append(jsonToString(item, what));
    return texts;
}

// A column index written as decimal digits, as JSON member names carry them.
qint64 columnIndex(const std::string &name)
{
    qint64 value = 0;
    const char *end = name.data() + name.size();
    const auto [stop, error] = std::from_chars(name.data(), end, value);
    if (name.empty() || error != std::errc() || stop != end)
        throw TypeError(QStringLiteral("Expected a column number in \"suggestedMapping\", found \"%1\"")
                            .arg(QString::fromStdString(name)));
    return value;
}

} // namespace

ImportFieldDef ImportFieldDef::fromJson(const Json &json)
{
    return {jsonString(json, "key"), jsonString(json, "label"), jsonBool(json, "required")};
}

ImportPreviewResult ImportPreviewResult::fromJson(const Json &json)
{
    ImportPreviewResult preview;
    preview.headers = textList(jsonArray(json, "headers"), "headers");
    for (const Json &row : jsonArray(json, "sampleRows"))
        preview.sampleRows.append(textList(row, "sampleRows"));
    preview.totalRows = jsonInt(json, "totalRows");
    for (const Json &field : jsonArray(json, "fields"))
        preview.fields.append(ImportFieldDef::fromJson(field));
    for (const auto &[name, key] : jsonObject(json, "suggestedMapping").items())
        preview.suggestedMapping.append({columnIndex(name), jsonToString(key, "suggestedMapping")});
    return preview;
}

ImportRowError ImportRowError::fromJson(const Json &json)
{
    return {jsonInt(json, "row"), jsonString(json, "message")};
}

ImportResult ImportResult::fromJson(const Json &json)
{
    ImportResult result;
    result.totalRows = jsonInt(json, "totalRows");
    result.created = jsonInt(json, "created");
    result.updated = jsonInt(json, "updated");
    result.failed = jsonInt(json, "failed");
    for (const Json &error : jsonArray(json, "errors"))
        result.errors.append(ImportRowError::fromJson(error));
    return result;
}
