#pragma once

#include "core/challans/delivery_challan_list_controller.h"
#include <QWidget>

#include <qcorotask.h>

class ListPage;
class DocumentCardModel;
class StoreSession;

// The delivery challan section: the store's challans with a search (400 ms after the last
// keystroke), and for members who may manage billing a way to record a new one. Each card opens
// its challan; the list reloads when that page or the entry page closes. Loads when first shown.
class DeliveryChallansScreen : public QWidget {
    Q_OBJECT
public:
    explicit DeliveryChallansScreen(const StoreSession &session, QWidget *parent = nullptr);

    DeliveryChallanListController *controller() const { return m_controller; }

private:
    void refresh();
    QCoro::Task<> openChallan(QString challanId);
    QCoro::Task<> openNewChallan();

    const StoreSession &m_session;
    DeliveryChallanListController *m_controller = nullptr;
    ListPage *m_page = nullptr;
    DocumentCardModel *m_model = nullptr;
};
