#include "support/in_memory_secure_store.h"

#include <QCoroTimer>
#include <QTimer>

namespace {

QCoro::Task<> nextTurn()
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(0);
    co_await timer;
}

} // namespace

QCoro::Task<std::optional<QString>> InMemorySecureStore::read(QString key)
{
    co_await nextTurn();
    if (failReads)
        throw SecureStoreError(QStringLiteral("No keyring is available."));
    const auto it = values.constFind(key);
    if (it == values.constEnd())
        co_return std::nullopt;
    co_return *it;
}

QCoro::Task<> InMemorySecureStore::write(QString key, QString value)
{
    co_await nextTurn();
    if (failWrites)
        throw SecureStoreError(QStringLiteral("No keyring is available."));
    values.insert(key, value);
}

QCoro::Task<> InMemorySecureStore::remove(QString key)
{
    co_await nextTurn();
    if (failWrites)
        throw SecureStoreError(QStringLiteral("No keyring is available."));
    values.remove(key);
}
