#pragma once

#include "platform/storage/secure_store.h"
#include "platform/system/plugin_loader.h"

#include <QtPlugin>

#include <memory>

// The platform keyring's client, kept in a plug-in so that it loads after the first paint.
class KeyringPlugin {
public:
    virtual ~KeyringPlugin() = default;

    // The plug-in, loaded on the first call; nullptr when it cannot be loaded.
    static KeyringPlugin *load();

    // The keyring's entries of service, with no plain-text fallback.
    virtual std::unique_ptr<SecureStore> createSecureStore(const QString &service) = 0;
};

#define TESSALY_KEYRING_PLUGIN_IID "in.tessaly.KeyringPlugin/1.0"
Q_DECLARE_INTERFACE(KeyringPlugin, TESSALY_KEYRING_PLUGIN_IID)

inline KeyringPlugin *KeyringPlugin::load()
{
    return PluginLoader::load<KeyringPlugin>(QStringLiteral("tessaly_keyring"));
}
