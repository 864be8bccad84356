#include "core/returns/return_list_controller.h"

#include "core/auth/auth_controller.h"
#include "core/common/user_error_text.h"

#include <QPointer>

ReturnListController::ReturnListController(ReturnRepository repository, AuthController &auth, QObject *parent)
    : QObject(parent)
    , m_repository(std::move(repository))
    , m_auth(auth)
{
}

QCoro::Task<> ReturnListController::load()
{
    QPointer<ReturnListController> guard(this);
    const RequestGeneration::Token generation = m_loads.next();
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();
    try {
        const ReturnRepository repository = m_repository;
        const auto listReturns = [repository](QString token) { return repository.listAll(token); };
        QList<ReturnResult> items = co_await m_auth.authorizedRequest(listReturns);
        if (!guard || !m_loads.isCurrent(generation))
            co_return;
        m_items = std::move(items);
    } catch (...) {
        const QString message = userErrorText(std::current_exception(), QStringLiteral("Failed to load sale returns."));
        if (!guard || !m_loads.isCurrent(generation))
            co_return;
        m_error = message;
    }
    m_loading = false;
    Q_EMIT changed();
}

#include "moc_return_list_controller.cpp"
