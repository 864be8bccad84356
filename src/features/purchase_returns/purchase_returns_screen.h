#pragma once

#include "core/purchase_returns/purchase_return_list_controller.h"

#include <QWidget>

class ReturnListView;
class StoreSession;

// The purchase returns section, read only for every member: each return recorded, in the order
// the back-end sends them, opening the purchase it was made against (returns are recorded there).
// Loads when first shown.
class PurchaseReturnsScreen : public QWidget {
    Q_OBJECT
public:
    explicit PurchaseReturnsScreen(const StoreSession &session, QWidget *parent = nullptr);

    PurchaseReturnListController *controller() const { return m_controller; }

private:
    void refresh();

    const StoreSession &m_session;
    PurchaseReturnListController *m_controller = nullptr;
    ReturnListView *m_view = nullptr;
};
