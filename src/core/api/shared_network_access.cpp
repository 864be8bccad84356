/*
 * Holds one network manager in a guarded static pointer, filled on first use and emptied on
 * renewal. A retired manager lives on until a queued check finds none of its replies running, then
 * it is deleted through the event loop.
 */
#include "core/api/shared_network_access.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace {

QPointer<QNetworkAccessManager> &currentManager()
{
    // Turns null by itself when the application object deletes the manager, so no dangling pointer
    // stays here.
    static QPointer<QNetworkAccessManager> manager;
    return manager;
}

// Replies are children of the manager that made them until they are deleted.
bool hasRepliesRunning(const QNetworkAccessManager *manager)
{
    const QList<QNetworkReply *> replies = manager->findChildren<QNetworkReply *>(Qt::FindDirectChildrenOnly);
    return std::any_of(replies.cbegin(), replies.cend(), [](const QNetworkReply *reply) { return reply->isRunning(); });
}

} // namespace

QNetworkAccessManager &sharedNetworkAccessManager()
{
    QPointer<QNetworkAccessManager> &manager = currentManager();
    if (!manager) {
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }
    return *manager;
}

void renewSharedNetworkAccessManager()
{
    // Emptying the slot makes the next sharedNetworkAccessManager() call build a new manager.
    QNetworkAccessManager *retired = std::exchange(currentManager(), nullptr);
    if (!retired)
        return;
    // Never deleted inside a reply's finished(): the check runs from the event loop.
    const auto deleteWhenIdle = [retired] {
        if (!hasRepliesRunning(retired))
            retired->deleteLater();
    };
    QObject::connect(retired, &QNetworkAccessManager::finished, retired, deleteWhenIdle, Qt::QueuedConnection);
    // Covers a manager that is already idle, which would emit no further finished() to start the
    // check.
    QMetaObject::invokeMethod(retired, deleteWhenIdle, Qt::QueuedConnection);
}
