#pragma once

#include "platform/storage/secure_store.h"

#include <memory>

// SecureStore over the platform keyring, whose client it loads (a plug-in) on the first call.
class PluginSecureStore : public SecureStore {
public:
    explicit PluginSecureStore(QString service = QStringLiteral("Tessaly"));
    ~PluginSecureStore() override;

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    // Raises SecureStoreError when the client cannot be loaded.
    SecureStore &keyring();

    QString m_service;
    std::unique_ptr<SecureStore> m_keyring;
};
