#include "core/purchase_orders/purchase_order_list_controller.h"

#include "core/auth/auth_controller.h"
#include "core/auth/request_failure.h"
#include "core/common/user_error_text.h"

#include <QPointer>

PurchaseOrderListController::PurchaseOrderListController(PurchaseOrderRepository repository, AuthController &auth,
                                                         QObject *parent)
    : QObject(parent)
    , m_repository(std::move(repository))
    , m_auth(auth)
{
}

QCoro::Task<> PurchaseOrderListController::load()
{
    QPointer<PurchaseOrderListController> guard(this);
    const RequestGeneration::Token generation = m_loads.next();
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();

    try {
        const PurchaseOrderRepository repository = m_repository;
        const auto listOrders = [repository](QString token) { return repository.list(token); };
        const PurchasePage page = co_await m_auth.authorizedRequest(listOrders);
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

QCoro::Task<bool> PurchaseOrderListController::remove(QString orderId)
{
    QPointer<PurchaseOrderListController> guard(this);
    setBusy(orderId, true);
    const PurchaseOrderRepository repository = m_repository;
    const std::function<QCoro::Task<>(QString)> request = [repository, orderId](QString token) {
        return repository.remove(token, orderId);
    };
    const bool removed = co_await changeThenReload<PurchaseOrderListController>(
        guard, &PurchaseOrderListController::m_error, m_auth, request);
    if (guard)
        setBusy(orderId, false);
    co_return removed;
}

QCoro::Task<std::optional<Purchase>> PurchaseOrderListController::convert(QString orderId)
{
    QPointer<PurchaseOrderListController> guard(this);
    m_error.reset();
    setBusy(orderId, true);
    std::optional<Purchase> purchase;
    std::optional<QString> failure;
    try {
        const PurchaseOrderRepository repository = m_repository;
        const auto convertOrder = [repository, orderId](QString token) { return repository.convert(token, orderId); };
        purchase = co_await m_auth.authorizedRequest(convertOrder);
    } catch (...) {
        failure = userErrorText(std::current_exception());
    }
    if (!guard)
        co_return purchase;
    if (failure) {
        m_error = failure;
        setBusy(orderId, false);
        co_return std::nullopt;
    }
    co_await load();
    if (guard)
        setBusy(orderId, false);
    co_return purchase;
}

void PurchaseOrderListController::setBusy(const QString &orderId, bool busy)
{
    if (busy)
        m_busy.append(orderId);
    else
        m_busy.removeOne(orderId);
    Q_EMIT changed();
}

#include "moc_purchase_order_list_controller.cpp"
