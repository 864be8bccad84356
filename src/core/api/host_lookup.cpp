#include "core/api/host_lookup.h"

#include <QHostInfo>
#include <QPromise>

#include <QCoroFuture>

#include <memory>

QCoro::Task<QList<QHostAddress>> systemHostLookup(QString host)
{
    auto promise = std::make_shared<QPromise<QHostInfo>>();
    QFuture<QHostInfo> found = promise->future();
    promise->start();
    QHostInfo::lookupHost(host, [promise](const QHostInfo &info) {
        promise->addResult(info);
        promise->finish();
    });
    const QHostInfo info = co_await found;
    co_return info.error() == QHostInfo::NoError ? info.addresses() : QList<QHostAddress>();
}
