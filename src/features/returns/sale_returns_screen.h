#pragma once

#include "core/returns/return_list_controller.h"

#include <QWidget>

#include <qcorotask.h>

class ReturnListView;
class StoreSession;

// The sale returns section: every return recorded, newest first as the back-end sends them, each
// opening the bill it was made against. Members who may manage billing start a new return from
// the invoice finder; the list reloads when the finder closes. Loads when first shown.
class SaleReturnsScreen : public QWidget {
    Q_OBJECT
public:
    explicit SaleReturnsScreen(const StoreSession &session, QWidget *parent = nullptr);

    ReturnListController *controller() const { return m_controller; }

private:
    void refresh();
    QCoro::Task<> openFinder();

    const StoreSession &m_session;
    ReturnListController *m_controller = nullptr;
    ReturnListView *m_view = nullptr;
};
