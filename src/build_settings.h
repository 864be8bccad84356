#pragma once

#include <QString>

// The settings chosen when the build was configured. They are defined in one generated source, so a
// configure that changes only the revision recompiles that one file.
namespace BuildSettings {
QString apiBaseUrl();
QString appVersion();
QString oauthAuthorizeUrl();
QString oauthClientId();
QString oauthEmailScope();
QString oauthProfileScope();
QString analyticsEndpoint();
QString analyticsMeasurementId();
QString analyticsApiSecret();
QString doh1Ip();
QString doh1Host();
int doh1Port();
QString doh2Ip();
QString doh2Host();
int doh2Port();
QString emailPlaceholder();
QString footerTagline();
QString buildRevision();
// The build tree's folder of the plug-ins, where they are looked for after the executable's own.
QString pluginBuildFolder();
} // namespace BuildSettings
