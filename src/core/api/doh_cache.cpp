#include "core/api/doh_cache.h"

#include <QHash>

namespace {

// Touched only from the UI thread.
QHash<QString, QString> &entries()
{
    static QHash<QString, QString> cache;
    return cache;
}

} // namespace

std::optional<QString> DohCache::lookup(const QString &host)
{
    const auto it = entries().constFind(host);
    if (it == entries().constEnd())
        return std::nullopt;
    return *it;
}

void DohCache::store(const QString &host, const QString &address)
{
    entries().insert(host, address);
}
