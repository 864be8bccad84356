#pragma once

#include "core/common/request_generation.h"
#include "core/purchase_orders/purchase_order_repository.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class AuthController;

// The purchase orders list: the orders of the last successful load with the back-end's total,
// and the conversion and deletion of an order. Nothing raises; a failure's text is kept in
// errorMessage() until the next operation clears it. Emits changed() after every change.
class PurchaseOrderListController : public QObject {
    Q_OBJECT
public:
    PurchaseOrderListController(PurchaseOrderRepository repository, AuthController &auth, QObject *parent = nullptr);

    bool isLoading() const { return m_loading; }
    std::optional<QString> errorMessage() const { return m_error; }
    const QList<PurchaseListItem> &items() const { return m_items; }
    qint64 total() const { return m_total; }
    // The orders whose conversion or deletion is on its way.
    bool isBusy(const QString &orderId) const { return m_busy.contains(orderId); }

    // Only the latest of overlapping loads replaces the items and total, sets the error and
    // clears the loading flag; a failure keeps what was shown before.
    QCoro::Task<> load();
    // True after the deletion and the reload; false on failure, without a reload.
    QCoro::Task<bool> remove(QString orderId);
    // The purchase the order became, after the list has been reloaded; none on failure, without
    // a reload.
    QCoro::Task<std::optional<Purchase>> convert(QString orderId);

Q_SIGNALS:
    void changed();

private:
    void setBusy(const QString &orderId, bool busy);

    PurchaseOrderRepository m_repository;
    AuthController &m_auth;
    RequestGeneration m_loads;
    bool m_loading = false;
    std::optional<QString> m_error;
    QList<PurchaseListItem> m_items;
    qint64 m_total = 0;
    QList<QString> m_busy;
};
