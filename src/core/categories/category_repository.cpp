#include "core/categories/category_repository.h"

#include "core/api/api_path.h"
#include "core/api/record_requests.h"

namespace {

QCoro::Task<QList<Category>> getCategories(ApiClient api, QString path, QString token)
{
    const Json reply = co_await api.getList(path, token);
    co_return Category::listFromJson(reply);
}

Json categoryBody(const QString &name, const std::optional<QString> &parentId)
{
    Json body = Json::object();
    body["name"] = toJson(name);
    if (parentId)
        body["parentId"] = toJson(*parentId);
    return body;
}

} // namespace

CategoryRepository::CategoryRepository(ApiClient api)
    : m_api(std::move(api))
{
}

QCoro::Task<QList<Category>> CategoryRepository::getTree(QString bearerToken) const
{
    return getCategories(m_api, ApiPath{"categories"}, bearerToken);
}

QCoro::Task<Category> CategoryRepository::create(QString bearerToken, QString name, std::optional<QString> parentId,
                                                 QString idempotencyKey) const
{
    return createRecord<Category>(m_api, ApiPath{"categories"}, categoryBody(name, parentId), bearerToken,
                                  idempotencyKey);
}

QCoro::Task<Category> CategoryRepository::rename(QString bearerToken, QString categoryId, QString name) const
{
    return patchRecord<Category>(m_api, ApiPath{"categories", categoryId}, categoryBody(name, std::nullopt), bearerToken,
                                 std::nullopt);
}

QCoro::Task<> CategoryRepository::remove(QString bearerToken, QString categoryId) const
{
    return deleteAt(m_api, ApiPath{"categories", categoryId}, bearerToken);
}
