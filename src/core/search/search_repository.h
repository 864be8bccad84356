#pragma once

#include "core/api/api_client.h"
#include "core/search/search_models.h"

#include <QString>

#include <qcorotask.h>

// The store-wide search of the back-end.
class SearchRepository {
public:
    explicit SearchRepository(ApiClient api);

    // GET /search with the text as typed, untrimmed.
    QCoro::Task<SearchResults> search(QString token, QString text) const;

private:
    ApiClient m_api;
};
