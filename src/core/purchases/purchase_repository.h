#pragma once

#include "core/api/api_client.h"
#include "core/common/page_request.h"
#include "core/purchases/purchase_models.h"

#include <optional>

// The "/purchases" family. Every call takes the bearer token first and catches nothing; ids go
// into paths as raw segments, encoded on the way. A cart holding a number that is not finite
// fails before anything is sent.
class PurchaseRepository {
public:
    explicit PurchaseRepository(ApiClient api);

    // "search" only when the text is set and not empty.
    QCoro::Task<PurchasePage> list(QString bearerToken, std::optional<QString> search = std::nullopt,
                                    std::optional<PageRequest> page = std::nullopt) const;
    QCoro::Task<Purchase> getOne(QString bearerToken, QString purchaseId) const;
    QCoro::Task<PurchasePreview> preview(QString bearerToken, QList<PurchaseCartLine> lines) const;
    QCoro::Task<Purchase> create(QString bearerToken, PurchaseInput input, QString idempotencyKey) const;
    QCoro::Task<Purchase> update(QString bearerToken, QString purchaseId, UpdatePurchaseInput input, std::optional<qint64> version) const;
    QCoro::Task<> remove(QString bearerToken, QString purchaseId, QString reason) const;

    static QString listPath(const std::optional<QString> &search, const std::optional<PageRequest> &page = std::nullopt);

private:
    ApiClient m_api;
};
