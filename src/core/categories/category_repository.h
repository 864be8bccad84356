#pragma once

#include "core/api/api_client.h"
#include "core/categories/category_models.h"

#include <QList>

#include <optional>

// The "/categories" family: the whole tree, creation at the top level or under a parent,
// renaming and deletion. Every call takes the bearer token first.
class CategoryRepository {
public:
    explicit CategoryRepository(ApiClient api);

    // The top-level nodes with their children; an empty body counts as none.
    QCoro::Task<QList<Category>> getTree(QString bearerToken) const;
    QCoro::Task<Category> create(QString bearerToken, QString name, std::optional<QString> parentId,
                                 QString idempotencyKey) const;
    QCoro::Task<Category> rename(QString bearerToken, QString categoryId, QString name) const;
    QCoro::Task<> remove(QString bearerToken, QString categoryId) const;

private:
    ApiClient m_api;
};
