#pragma once

#include "core/challans/delivery_challan_list_controller.h"
#include <QPointer>
#include <QWidget>

#include <qcorotask.h>

class DocumentCardDelegate;
class ListScreenHeader;
class QLabel;
class QLineEdit;
class QListView;
class QStandardItemModel;
class StoreSession;

// The delivery challan section: the store's challans with a search (400 ms after the last
// keystroke), and for members who may manage billing a way to record a new one. Each card opens
// its challan; the list reloads when that page or the entry page closes. Builds its controller
// when first shown, below the store scopes and the billing services.
class DeliveryChallansScreen : public QWidget {
    Q_OBJECT
public:
    explicit DeliveryChallansScreen(const StoreSession &session, QWidget *parent = nullptr);

    // None until the screen has been shown once.
    DeliveryChallanListController *controller() const { return m_controller; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void initialize();
    void refresh();
    QCoro::Task<> openChallan(QString challanId);
    QCoro::Task<> openNewChallan();

    const StoreSession &m_session;
    QPointer<DeliveryChallanListController> m_controller;
    QWidget *m_pending = nullptr;
    ListScreenHeader *m_header = nullptr;
    QLineEdit *m_search = nullptr;
    QLabel *m_error = nullptr;
    QStandardItemModel *m_model = nullptr;
    DocumentCardDelegate *m_delegate = nullptr;
    QListView *m_list = nullptr;
    QWidget *m_loading = nullptr;
    QWidget *m_empty = nullptr;
};
