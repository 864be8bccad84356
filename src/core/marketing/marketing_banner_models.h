#pragma once

#include "core/api/json.h"

#include <QString>

#include <optional>

// The banner the back-end has active for this platform.
struct ActiveBanner {
    QString id;
    QString imageUrl;
    std::optional<QString> linkUrl;

    // TypeError when id or imageUrl is missing or a member has the wrong type.
    static ActiveBanner fromJson(const Json &json);
};
