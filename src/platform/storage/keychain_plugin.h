#pragma once

#include "platform/storage/keyring_plugin.h"

#include <QObject>

// The keyring plug-in over QtKeychain.
class KeychainPlugin : public QObject, public KeyringPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TESSALY_KEYRING_PLUGIN_IID)
    Q_INTERFACES(KeyringPlugin)

public:
    std::unique_ptr<SecureStore> createSecureStore(const QString &service) override;
};
