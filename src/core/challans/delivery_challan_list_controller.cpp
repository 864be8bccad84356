#include "core/challans/delivery_challan_list_controller.h"

#include "core/auth/auth_controller.h"
#include "core/common/debouncer.h"
#include "core/common/user_error_text.h"

#include <QPointer>

DeliveryChallanListController::DeliveryChallanListController(DeliveryChallanRepository repository,
                                                             AuthController &auth, Clock &clock, QObject *parent)
    : QObject(parent)
    , m_repository(std::move(repository))
    , m_auth(auth)
    , m_debounce(new Debouncer(clock, kSearchDebounceMs, this))
{
    connect(m_debounce, &Debouncer::fired, this, [this] { (void)load(); });
}

QCoro::Task<> DeliveryChallanListController::load()
{
    QPointer<DeliveryChallanListController> guard(this);
    const RequestGeneration::Token generation = m_loads.next();
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();

    try {
        const DeliveryChallanRepository repository = m_repository;
        const std::optional<QString> search = m_search.isEmpty() ? std::nullopt : std::optional<QString>(m_search);
        const auto listChallans = [repository, search](QString token) { return repository.list(token, search); };
        const DeliveryChallanPage page = co_await m_auth.authorizedRequest(listChallans);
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

void DeliveryChallanListController::setSearch(const QString &text)
{
    m_search = text.trimmed();
    m_debounce->restart();
}

void DeliveryChallanListController::dispose()
{
    m_debounce->cancel();
}

#include "moc_delivery_challan_list_controller.cpp"
