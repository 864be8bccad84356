#pragma once

#include "core/purchases/purchase_models.h"

#include <QWidget>
#include <qcorotask.h>

class ListPage;
class PurchaseOrderCard;
class PurchaseOrderListController;
class QLabel;
class QPushButton;
class RowWidgetView;
class StoreSession;

// The shell's purchase order section: the header with the back-end's count and, for members who
// may manage purchases, "New purchase order"; the error line; the ad slot; a card per order, a
// pending one with its convert and delete buttons for those members. It loads the first time it
// is shown.
class PurchaseOrdersScreen : public QWidget {
    Q_OBJECT
public:
    explicit PurchaseOrdersScreen(const StoreSession &session, QWidget *parent = nullptr);

    PurchaseOrderListController *controller() const { return m_controller; }
    QPushButton *newButton() const { return m_new; }
    QLabel *errorLabel() const;
    QWidget *emptyState() const;
    // The cards built so far, in the list's order.
    QList<PurchaseOrderCard *> cards() const;

private:
    QWidget *card(int row);
    PurchaseOrderCard *builtCard(int row) const;
    void refresh();
    QCoro::Task<> createOrder();
    QCoro::Task<> convertOrder(PurchaseListItem order);
    QCoro::Task<> deleteOrder(PurchaseListItem order);

    const StoreSession &m_session;
    PurchaseOrderListController *m_controller = nullptr;
    bool m_canManage = false;

    ListPage *m_page = nullptr;
    RowWidgetView *m_rows = nullptr;
    QPushButton *m_new = nullptr;
};
