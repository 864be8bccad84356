#pragma once

#include "core/app_version/app_version_models.h"

#include <QWidget>

#include <optional>

class AppTheme;
class LinkOpener;
class QLabel;

// The only screen a blocked version sees: why it cannot go on and where to get the latest
// version. It has no way back, past or out.
class AppUpdateRequiredScreen : public QWidget {
    Q_OBJECT
public:
    AppUpdateRequiredScreen(std::optional<LatestAppVersion> latest, LinkOpener &links, const AppTheme &theme,
                            QWidget *parent = nullptr);

private:
    QWidget *buildReleaseNotes(const LatestAppVersion &latest, const AppTheme &theme);
    void download();

    std::optional<LatestAppVersion> m_latest;
    LinkOpener &m_links;
};
