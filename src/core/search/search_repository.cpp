#include "core/search/search_repository.h"

#include "core/api/query_string.h"

SearchRepository::SearchRepository(ApiClient api)
    : m_api(std::move(api))
{
}

QCoro::Task<SearchResults> SearchRepository::search(QString token, QString text) const
{
    // Copies, so the repository may go away while the request runs.
    const ApiClient api = m_api;
    const QString path = QueryString().add(QStringLiteral("q"), text).appendTo(QStringLiteral("/search"));
    const Json reply = co_await api.get(path, token);
    co_return SearchResults::fromJson(reply);
}
