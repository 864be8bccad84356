#include "platform/storage/keychain_plugin.h"

#include "platform/storage/keychain_secure_store.h"

std::unique_ptr<SecureStore> KeychainPlugin::createSecureStore(const QString &service)
{
    return std::make_unique<KeychainSecureStore>(service);
}

#include "moc_keychain_plugin.cpp"
