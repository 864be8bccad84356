#include "core/export/export_table.h"

ExportTable ExportTable::fromJson(const Json &json)
{
    ExportTable table;
    for (const Json &header : jsonArray(json, "headers"))
        table.headers.append(jsonToString(header, "header"));
    for (const Json &row : jsonArray(json, "rows")) {
        if (!row.is_array())
            throw TypeError(QStringLiteral("Expected each export row to be a JSON array"));
        table.rows.append(QList<Json>(row.begin(), row.end()));
    }
    return table;
}
