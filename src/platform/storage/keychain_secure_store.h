#pragma once

#include "platform/storage/secure_store.h"

// SecureStore over the platform keyring (QtKeychain), with its plain-text fallback off.
class KeychainSecureStore : public SecureStore {
public:
    explicit KeychainSecureStore(QString service = QStringLiteral("Tessaly"));

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    QString m_service;
};
