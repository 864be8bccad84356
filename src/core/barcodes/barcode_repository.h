#pragma once

#include "core/api/api_client.h"
#include "core/barcodes/barcode_models.h"

#include <QList>

#include <optional>

// The "/barcodes" family: the store's barcodes, free or linked. Every call takes the bearer token
// first; ids go into paths encoded as segments.
class BarcodeRepository {
public:
    explicit BarcodeRepository(ApiClient api);

    // All barcodes in the back-end's order, or only those no product holds.
    QCoro::Task<QList<BarcodeEntry>> list(QString bearerToken, bool unlinkedOnly) const;
    // Without a value (none or empty) the back-end generates one.
    // What makes or changes a record goes with its action's idempotency key.
    QCoro::Task<BarcodeEntry> create(QString bearerToken, std::optional<QString> value, QString idempotencyKey) const;
    QCoro::Task<BarcodeEntry> update(QString bearerToken, QString barcodeId, QString value) const;
    QCoro::Task<> remove(QString bearerToken, QString barcodeId) const;
    QCoro::Task<BarcodeEntry> connect(QString bearerToken, QString barcodeId, QString productId,
                                      QString idempotencyKey) const;
    QCoro::Task<BarcodeEntry> disconnect(QString bearerToken, QString barcodeId, QString idempotencyKey) const;

private:
    ApiClient m_api;
};
