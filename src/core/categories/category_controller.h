#pragma once

#include "core/categories/category_repository.h"
#include "core/common/request_generation.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class AuthController;

// The state behind the categories screen: the tree, a loading flag and an error text. Emits
// changed() after every change.
class CategoryController : public QObject {
    Q_OBJECT
public:
    CategoryController(CategoryRepository repository, AuthController &auth, QObject *parent = nullptr);

    bool isLoading() const { return m_loading; }
    std::optional<QString> error() const { return m_error; }
    const QList<Category> &categories() const { return m_categories; }
    // The latest load failed (its text is error()); a failed change leaves this as it was, so a
    // screen can tell a tree it could not read from an empty one.
    bool loadFailed() const { return m_loadFailed; }

    // Reloads the tree; a failure keeps the previous one. Never raises. A newer load makes an
    // older one's reply count for nothing.
    QCoro::Task<> load();

    // True on success, after the reload; false with error() set. Never raise.
    QCoro::Task<bool> createCategory(QString name, std::optional<QString> parentId, QString idempotencyKey);
    QCoro::Task<bool> renameCategory(QString categoryId, QString name);
    QCoro::Task<bool> deleteCategory(QString categoryId);

Q_SIGNALS:
    void changed();

private:
    using Request = std::function<QCoro::Task<>(QString token)>;
    QCoro::Task<bool> mutate(Request request);

    CategoryRepository m_repository;
    AuthController &m_auth;

    RequestGeneration m_loads;
    bool m_loading = false;
    std::optional<QString> m_error;
    bool m_loadFailed = false;
    QList<Category> m_categories;
};
