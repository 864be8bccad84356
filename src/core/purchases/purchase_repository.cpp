#include "core/purchases/purchase_repository.h"

#include "core/api/api_path.h"
#include "core/api/query_string.h"
#include "core/api/record_requests.h"

PurchaseRepository::PurchaseRepository(ApiClient api)
    : m_api(std::move(api))
{
}

QString PurchaseRepository::listPath(const std::optional<QString> &search, const std::optional<PageRequest> &page)
{
    QueryString query;
    if (search)
        query.addOptional(QStringLiteral("search"), *search);
    query.addPage(page);
    return query.appendTo(ApiPath{"purchases"});
}

QCoro::Task<PurchasePage> PurchaseRepository::list(QString bearerToken, std::optional<QString> search,
                                                     std::optional<PageRequest> page) const
{
    return getRecord<PurchasePage>(m_api, listPath(search, page), bearerToken);
}

QCoro::Task<Purchase> PurchaseRepository::getOne(QString bearerToken, QString purchaseId) const
{
    return getRecord<Purchase>(m_api, ApiPath{"purchases", purchaseId}, bearerToken);
}

QCoro::Task<PurchasePreview> PurchaseRepository::preview(QString bearerToken, QList<PurchaseCartLine> lines) const
{
    Json items = Json::array();
    for (const PurchaseCartLine &line : lines)
        items.push_back(line.toJson());
    Json body = Json::object();
    body["items"] = std::move(items);
    return postRecord<PurchasePreview>(m_api, ApiPath{"purchases", "preview"}, std::move(body), bearerToken);
}

QCoro::Task<Purchase> PurchaseRepository::create(QString bearerToken, PurchaseInput input, QString idempotencyKey) const
{
    return createRecord<Purchase>(m_api, ApiPath{"purchases"}, input.toJson(), bearerToken, idempotencyKey);
}

QCoro::Task<Purchase> PurchaseRepository::update(QString bearerToken, QString purchaseId,
                                                 UpdatePurchaseInput input, std::optional<qint64> version) const
{
    return patchRecord<Purchase>(m_api, ApiPath{"purchases", purchaseId}, input.toJson(), bearerToken, version);
}

QCoro::Task<> PurchaseRepository::remove(QString bearerToken, QString purchaseId, QString reason) const
{
    const QString path = QueryString().add(QStringLiteral("reason"), reason).appendTo(ApiPath{"purchases", purchaseId});
    return deleteAt(m_api, path, bearerToken);
}
