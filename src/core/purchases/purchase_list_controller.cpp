#include "core/purchases/purchase_list_controller.h"

#include "core/auth/auth_controller.h"
#include "core/common/debouncer.h"
#include "core/common/user_error_text.h"

#include <QPointer>

PurchaseListController::PurchaseListController(PurchaseRepository repository, AuthController &auth, Clock &clock,
                                               QObject *parent)
    : QObject(parent)
    , m_repository(std::move(repository))
    , m_auth(auth)
    , m_searchDelay(new Debouncer(clock, searchDelayMs, this))
{
    connect(m_searchDelay, &Debouncer::fired, this, [this] { (void)load(); });
}

QCoro::Task<> PurchaseListController::load()
{
    QPointer<PurchaseListController> guard(this);
    const RequestGeneration::Token generation = m_loads.next();
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();

    try {
        const PurchaseRepository repository = m_repository;
        const std::optional<QString> search = m_search.isEmpty() ? std::nullopt : std::optional(m_search);
        const auto listPurchases = [repository, search](QString token) { return repository.list(token, search); };
        const PurchasePage page = co_await m_auth.authorizedRequest(listPurchases);
        if (!guard || !m_loads.isCurrent(generation))
            co_return;
        m_items = page.items;
        m_total = page.total;
    } catch (...) {
        const QString message = userErrorText(std::current_exception());
        if (!guard || !m_loads.isCurrent(generation))
            co_return;
        m_error = message;
    }
    m_loading = false;
    Q_EMIT changed();
}

void PurchaseListController::setSearch(const QString &text)
{
    m_search = text.trimmed();
    m_searchDelay->restart();
}

void PurchaseListController::dispose()
{
    m_searchDelay->cancel();
}

#include "moc_purchase_list_controller.cpp"
