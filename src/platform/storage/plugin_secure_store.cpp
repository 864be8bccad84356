#include "platform/storage/plugin_secure_store.h"

#include "platform/storage/keyring_plugin.h"

PluginSecureStore::PluginSecureStore(QString service)
    : m_service(std::move(service))
{
}

PluginSecureStore::~PluginSecureStore() = default;

SecureStore &PluginSecureStore::keyring()
{
    if (!m_keyring) {
        KeyringPlugin *plugin = KeyringPlugin::load();
        if (!plugin)
            throw SecureStoreError(QStringLiteral("The keyring client could not be loaded."));
        m_keyring = plugin->createSecureStore(m_service);
    }
    return *m_keyring;
}

QCoro::Task<std::optional<QString>> PluginSecureStore::read(QString key)
{
    co_return co_await keyring().read(std::move(key));
}

QCoro::Task<> PluginSecureStore::write(QString key, QString value)
{
    co_await keyring().write(std::move(key), std::move(value));
}

QCoro::Task<> PluginSecureStore::remove(QString key)
{
    co_await keyring().remove(std::move(key));
}
