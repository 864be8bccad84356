#pragma once

#include "core/purchases/purchase_models.h"

#include <QWidget>
#include <qcorotask.h>

#include <optional>

class PurchaseCartForm;
class PurchaseOrderEntryController;
class StoreSession;

// The page a purchase order is entered on ("New Purchase Order"): the supplier and items on the
// left, the notes and the back-end's totals with "Save purchase order" on the right. Products
// come from the catalogue only. Saving is offered only to members who may manage purchases; the
// page closes with the saved order.
class NewPurchaseOrderScreen : public QWidget {
    Q_OBJECT
public:
    explicit NewPurchaseOrderScreen(const StoreSession &session, QWidget *parent = nullptr);
    ~NewPurchaseOrderScreen() override;

    // None until the page has been shown once.
    PurchaseOrderEntryController *controller() const { return m_controller; }
    PurchaseCartForm *form() const { return m_form; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void initialize();
    void refresh();
    QCoro::Task<> save();

    const StoreSession &m_session;
    PurchaseOrderEntryController *m_controller = nullptr;
    PurchaseCartForm *m_form = nullptr;
    bool m_canManage = false;
    QWidget *m_pending = nullptr;
};

// Pushes the page in a store scope of its own; completes with the saved order, or none when the
// page was left without saving.
QCoro::Task<std::optional<Purchase>> openNewPurchaseOrderScreen(const QWidget *context, const StoreSession &session);
