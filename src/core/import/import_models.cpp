#include "core/import/import_models.h"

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
