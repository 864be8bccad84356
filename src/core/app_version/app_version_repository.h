#pragma once

#include "core/api/api_client.h"
#include "core/app_version/app_version_models.h"

#include "build_settings.h"

#include <QString>

#include <qcorotask.h>

// Asks the back-end whether this version of the application may still be used.
class AppVersionRepository {
public:
    explicit AppVersionRepository(ApiClient api,
                                  QString appVersion = BuildSettings::appVersion());

    // GET /app-versions/status for this version and platform, without a token. ApiException,
    // NetworkError, FormatError or TypeError when it fails or the reply has another shape.
    QCoro::Task<AppVersionStatus> checkStatus(QString platform) const;

private:
    ApiClient m_api;
    QString m_appVersion;
};
