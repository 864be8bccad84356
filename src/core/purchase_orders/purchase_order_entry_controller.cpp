#include "core/purchase_orders/purchase_order_entry_controller.h"

#include "core/common/gstin_check.h"

PurchaseOrderEntryController::PurchaseOrderEntryController(PurchaseOrderRepository orders,
                                                           PurchaseRepository purchases, ProductRepository products,
                                                           AuthController &auth, Clock &clock, QObject *parent)
    : PurchaseCartController(std::move(purchases), std::move(products), auth, clock, parent)
    , m_orders(std::move(orders))
{
    // A new order starts empty: whatever is entered is unsaved.
    takeDraftAsRead();
}

PurchaseOrderInput PurchaseOrderEntryController::buildInput() const
{
    PurchaseOrderInput input;
    if (supplier())
        input.supplierId = supplier()->id;
    input.supplierName = supplierName().trimmed();
    const QString phone = supplierPhone().trimmed();
    if (!phone.isEmpty())
        input.supplierPhone = phone;
    if (supplierGstin())
        input.supplierGstin = GstinCheck::normalised(*supplierGstin());
    input.items = cart();
    input.notes = notes();
    return input;
}

QCoro::Task<std::optional<Purchase>> PurchaseOrderEntryController::submit()
{
    if (const std::optional<QString> problem = cartProblem()) {
        setError(problem);
        Q_EMIT changed();
        co_return std::nullopt;
    }
    const PurchaseOrderRepository orders = m_orders;
    const PurchaseOrderInput input = buildInput();
    const QString key = m_createKey.forAttempt();
    const std::function<QCoro::Task<Purchase>(QString)> send = [orders, input, key](QString token) {
        return orders.create(token, input, key);
    };
    co_return co_await sendSave(send);
}

#include "moc_purchase_order_entry_controller.cpp"
