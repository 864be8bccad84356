#include "core/categories/category_controller.h"

#include "core/auth/auth_controller.h"
#include "core/auth/request_failure.h"
#include "core/common/user_error_text.h"

#include <QPointer>

CategoryController::CategoryController(CategoryRepository repository, AuthController &auth, QObject *parent)
    : QObject(parent)
    , m_repository(std::move(repository))
    , m_auth(auth)
{
}

QCoro::Task<> CategoryController::load()
{
    QPointer<CategoryController> guard(this);
    const RequestGeneration::Token generation = m_loads.next();
    const CategoryRepository repository = m_repository;
    AuthController &auth = m_auth;

    m_loading = true;
    m_error.reset();
    Q_EMIT changed();

    try {
        const auto getTree = [repository](QString token) { return repository.getTree(token); };
        const QList<Category> tree = co_await auth.authorizedRequest(getTree);
        if (!guard || !m_loads.isCurrent(generation))
            co_return;
        m_categories = tree;
        m_loadFailed = false;
    } catch (...) {
        const QString message = userErrorText(std::current_exception());
        if (!guard || !m_loads.isCurrent(generation))
            co_return;
        m_error = message;
        m_loadFailed = true;
    }
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<bool> CategoryController::createCategory(QString name, std::optional<QString> parentId,
                                                    QString idempotencyKey)
{
    const CategoryRepository repository = m_repository;
    return mutate([repository, name, parentId, idempotencyKey](QString token) {
        return callIgnoringReply(repository, &CategoryRepository::create, token, name, parentId, idempotencyKey);
    });
}

QCoro::Task<bool> CategoryController::renameCategory(QString categoryId, QString name)
{
    const CategoryRepository repository = m_repository;
    return mutate([repository, categoryId, name](QString token) {
        return callIgnoringReply(repository, &CategoryRepository::rename, token, categoryId, name);
    });
}

QCoro::Task<bool> CategoryController::deleteCategory(QString categoryId)
{
    const CategoryRepository repository = m_repository;
    return mutate([repository, categoryId](QString token) { return repository.remove(token, categoryId); });
}

QCoro::Task<bool> CategoryController::mutate(Request request)
{
    return changeThenReload<CategoryController>(this, &CategoryController::m_error, m_auth, std::move(request));
}

#include "moc_category_controller.cpp"
