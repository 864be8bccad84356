#include "core/barcodes/barcode_repository.h"

#include "core/api/api_path.h"
#include "core/api/record_requests.h"

namespace {

QCoro::Task<QList<BarcodeEntry>> getBarcodes(ApiClient api, QString path, QString token)
{
    const Json reply = co_await api.getList(path, token);
    QList<BarcodeEntry> entries;
    entries.reserve(qsizetype(reply.size()));
    for (const Json &item : reply)
        entries.append(BarcodeEntry::fromJson(item));
    co_return entries;
}

Json valueBody(const QString &value)
{
    Json body = Json::object();
    body["value"] = toJson(value);
    return body;
}

} // namespace

BarcodeRepository::BarcodeRepository(ApiClient api)
    : m_api(std::move(api))
{
}

QCoro::Task<QList<BarcodeEntry>> BarcodeRepository::list(QString bearerToken, bool unlinkedOnly) const
{
    const QString path = ApiPath{"barcodes"};
    return getBarcodes(m_api, unlinkedOnly ? path + QStringLiteral("?unlinked=true") : path, bearerToken);
}

QCoro::Task<BarcodeEntry> BarcodeRepository::create(QString bearerToken, std::optional<QString> value,
                                                    QString idempotencyKey) const
{
    const Json body = value && !value->isEmpty() ? valueBody(*value) : Json::object();
    return createRecord<BarcodeEntry>(m_api, ApiPath{"barcodes"}, body, bearerToken, idempotencyKey);
}

QCoro::Task<BarcodeEntry> BarcodeRepository::update(QString bearerToken, QString barcodeId, QString value) const
{
    return patchRecord<BarcodeEntry>(m_api, ApiPath{"barcodes", barcodeId}, valueBody(value), bearerToken,
                                     std::nullopt);
}

QCoro::Task<> BarcodeRepository::remove(QString bearerToken, QString barcodeId) const
{
    return deleteAt(m_api, ApiPath{"barcodes", barcodeId}, bearerToken);
}

QCoro::Task<BarcodeEntry> BarcodeRepository::connect(QString bearerToken, QString barcodeId, QString productId,
                                                     QString idempotencyKey) const
{
    Json body = Json::object();
    body["productId"] = toJson(productId);
    return createRecord<BarcodeEntry>(m_api, ApiPath{"barcodes", barcodeId, "connect"}, body, bearerToken,
                                      idempotencyKey);
}

QCoro::Task<BarcodeEntry> BarcodeRepository::disconnect(QString bearerToken, QString barcodeId,
                                                        QString idempotencyKey) const
{
    return createRecord<BarcodeEntry>(m_api, ApiPath{"barcodes", barcodeId, "disconnect"}, Json::object(),
                                      bearerToken, idempotencyKey);
}
