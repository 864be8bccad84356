#pragma once

#include <QString>

#include <optional>

// The IPv4 address that DNS-over-HTTPS found for each host name, kept for the life of the
// process and shared by every HTTP client. Entries are never removed; it is consulted only after
// the system's own lookup has failed.
class DohCache {
public:
    static std::optional<QString> lookup(const QString &host);
    static void store(const QString &host, const QString &address);
};
