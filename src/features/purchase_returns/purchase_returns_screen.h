#pragma once

#include "core/purchase_returns/purchase_return_list_controller.h"

#include <QPointer>
#include <QWidget>

class ReturnListView;
class StoreSession;

// The purchase returns section, read only for every member: each return recorded, in the order
// the back-end sends them, opening the purchase it was made against (returns are recorded there).
// Builds its controller when first shown, and loads once.
class PurchaseReturnsScreen : public QWidget {
    Q_OBJECT
public:
    explicit PurchaseReturnsScreen(const StoreSession &session, QWidget *parent = nullptr);

    // None until the screen has been shown once.
    PurchaseReturnListController *controller() const { return m_controller; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void initialize();
    void refresh();

    const StoreSession &m_session;
    QPointer<PurchaseReturnListController> m_controller;
    QWidget *m_pending = nullptr;
    ReturnListView *m_view = nullptr;
};
