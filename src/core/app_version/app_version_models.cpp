/*
 * Reads the version reply's JSON into plain structs, the status reader handing its nested object
 * to the other reader.
 */
#include "core/app_version/app_version_models.h"

LatestAppVersion LatestAppVersion::fromJson(const Json &json)
{
    LatestAppVersion latest;
    latest.version = jsonString(json, "version");
    latest.downloadUrl = jsonOptionalString(json, "downloadUrl");
    latest.releaseNotes = jsonOptionalString(json, "releaseNotes");
    return latest;
}

AppVersionStatus AppVersionStatus::fromJson(const Json &json)
{
    AppVersionStatus status;
    status.isBlocked = jsonBool(json, "isBlocked");
    // A null pointer here leaves latestVersion empty, while a present object must carry its
    // version.
    if (const Json *latest = jsonOptionalObject(json, "latestVersion"))
        status.latestVersion = LatestAppVersion::fromJson(*latest);
    return status;
}
