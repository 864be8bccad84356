#include "features/app_version/app_version_pages.h"

#include "features/app_version/app_update_required_screen.h"

#include <utility>

QWidget *makeAppUpdateRequiredScreen(std::optional<LatestAppVersion> latest, LinkOpener &links, const AppTheme &theme)
{
    return new AppUpdateRequiredScreen(std::move(latest), links, theme);
}
