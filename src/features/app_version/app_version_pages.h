#pragma once

#include "core/app_version/app_version_models.h"

#include <optional>

class AppTheme;
class LinkOpener;
class QWidget;

// What the version gate shows when this build is older than the back-end accepts.
QWidget *makeAppUpdateRequiredScreen(std::optional<LatestAppVersion> latest, LinkOpener &links, const AppTheme &theme);
