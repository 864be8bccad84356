#pragma once

#include <QList>
#include <QString>

// A public DNS-over-HTTPS resolver in JSON form, reached at a fixed IPv4 address so that no
// name lookup is needed to reach it; its certificate is checked against hostname.
struct DohResolver {
    QString bootstrapIp;
    QString hostname;
    int port = 443;

    // The two resolvers of the build, in the order they are tried.
    static QList<DohResolver> fromBuildSettings();
};
