#include "core/category/category_repository.h"

#include "core/api/api_path.h"

namespace {

// Coroutines get copies of everything, so the repository may go away while a request runs.

QCoro::Task<QList<Category>> getCategories(ApiClient api, QString path, QString token)
{
    const Json reply = co_await api.getList(path, token);
    co_return Category::listFromJson(reply);
}

QCoro::Task<Category> postCategory(ApiClient api, QString path, Json body, QString token)
{
    const Json reply = co_await api.post(path, std::move(body), token);
    co_return Category::fromJson(reply);
}

QCoro::Task<Category> patchCategory(ApiClient api, QString path, Json body, QString token)
{
    const Json reply = co_await api.patch(path, std::move(body), token);
    co_return Category::fromJson(reply);
}

QCoro::Task<> deleteAt(ApiClient api, QString path, QString token)
{
    co_await api.deleteRequest(path, token);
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

QCoro::Task<Category> CategoryRepository::create(QString bearerToken, QString name, std::optional<QString> parentId) const
{
    return postCategory(m_api, ApiPath{"categories"}, categoryBody(name, parentId), bearerToken);
}

QCoro::Task<Category> CategoryRepository::rename(QString bearerToken, QString categoryId, QString name) const
{
    return patchCategory(m_api, ApiPath{"categories", categoryId}, categoryBody(name, std::nullopt), bearerToken);
}

QCoro::Task<> CategoryRepository::remove(QString bearerToken, QString categoryId) const
{
    return deleteAt(m_api, ApiPath{"categories", categoryId}, bearerToken);
}
