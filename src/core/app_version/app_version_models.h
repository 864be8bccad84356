#pragma once

#include "core/api/json.h"

#include <QString>

#include <optional>

// The newest version of the application for this platform.
struct LatestAppVersion {
    QString version;
    std::optional<QString> downloadUrl;
    std::optional<QString> releaseNotes;

    // TypeError when version is missing or a member has the wrong type.
    static LatestAppVersion fromJson(const Json &json);
};

// Whether this version may still be used on this platform, and the latest version.
struct AppVersionStatus {
    bool isBlocked = false;
    std::optional<LatestAppVersion> latestVersion; // absent or null: none

    // TypeError when isBlocked is missing or a member has the wrong type.
    static AppVersionStatus fromJson(const Json &json);
};
