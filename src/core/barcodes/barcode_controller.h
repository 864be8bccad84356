#pragma once

#include "core/barcodes/barcode_repository.h"
#include "core/common/request_generation.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class AuthController;

// The state behind the barcodes screen: every barcode of the store, a loading flag and an error
// text. Emits changed() after every change.
class BarcodeController : public QObject {
    Q_OBJECT
public:
    BarcodeController(BarcodeRepository repository, AuthController &auth, QObject *parent = nullptr);

    bool isLoading() const { return m_loading; }
    std::optional<QString> error() const { return m_error; }
    const QList<BarcodeEntry> &barcodes() const { return m_barcodes; }

    // Reloads the list; a failure keeps the previous one. Never raises. A newer load makes an
    // older one's reply count for nothing.
    QCoro::Task<> load();

    // True once the change was made (a failed reload after it shows in error()); false with
    // error() set when the change failed, the list untouched. Never raise.
    // What makes or changes a record goes with its action's idempotency key.
    QCoro::Task<bool> createBarcode(std::optional<QString> value, QString idempotencyKey);
    QCoro::Task<bool> updateBarcode(QString barcodeId, QString value);
    QCoro::Task<bool> deleteBarcode(QString barcodeId);
    QCoro::Task<bool> connectBarcode(QString barcodeId, QString productId, QString idempotencyKey);
    QCoro::Task<bool> disconnectBarcode(QString barcodeId, QString idempotencyKey);

Q_SIGNALS:
    void changed();

private:
    using Request = std::function<QCoro::Task<>(QString token)>;
    QCoro::Task<bool> mutate(Request request);

    BarcodeRepository m_repository;
    AuthController &m_auth;

    RequestGeneration m_loads;
    bool m_loading = false;
    std::optional<QString> m_error;
    QList<BarcodeEntry> m_barcodes;
};
