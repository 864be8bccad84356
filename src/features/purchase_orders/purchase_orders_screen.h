#pragma once

#include "core/purchases/purchase_models.h"

#include <QWidget>
#include <qcorotask.h>

class ListScreenHeader;
class PurchaseOrderCard;
class PurchaseOrderListController;
class QLabel;
class QPushButton;
class QVBoxLayout;
class StoreSession;

// The shell's purchase order section: the header with the back-end's count and, for members who
// may manage purchases, "New purchase order"; the error line; the ad slot; a card per order, a
// pending one with its convert and delete buttons for those members. It finds its scopes the
// first time it is shown and loads then.
class PurchaseOrdersScreen : public QWidget {
    Q_OBJECT
public:
    explicit PurchaseOrdersScreen(const StoreSession &session, QWidget *parent = nullptr);

    // None until the screen has been shown once.
    PurchaseOrderListController *controller() const { return m_controller; }
    QPushButton *newButton() const { return m_new; }
    QLabel *errorLabel() const { return m_error; }
    QWidget *emptyState() const { return m_empty; }
    QList<PurchaseOrderCard *> cards() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void initialize();
    void refresh();
    QCoro::Task<> createOrder();
    QCoro::Task<> convertOrder(PurchaseListItem order);
    QCoro::Task<> deleteOrder(PurchaseListItem order);

    const StoreSession &m_session;
    PurchaseOrderListController *m_controller = nullptr;
    bool m_canManage = false;

    QWidget *m_pending = nullptr;
    ListScreenHeader *m_header = nullptr;
    QPushButton *m_new = nullptr;
    QLabel *m_error = nullptr;
    QWidget *m_loading = nullptr;
    QWidget *m_cards = nullptr;
    QVBoxLayout *m_cardsLayout = nullptr;
    QWidget *m_empty = nullptr;
};
