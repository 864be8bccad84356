#pragma once

#include "platform/storage/secure_store.h"

#include <QMap>

// Answers after one turn of the event loop, like a real keyring; can be told to fail.
class InMemorySecureStore : public SecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    QMap<QString, QString> values;
    bool failReads = false;
    bool failWrites = false;
};
