#pragma once

#include "core/returns/return_list_controller.h"

#include <QPointer>
#include <QWidget>

#include <qcorotask.h>

class ReturnListView;
class StoreSession;

// The sale returns section: every return recorded, newest first as the back-end sends them, each
// opening the bill it was made against. Members who may manage billing start a new return from
// the invoice finder; the list reloads when the finder closes. Builds its controller when first
// shown, below the store scopes.
class SaleReturnsScreen : public QWidget {
    Q_OBJECT
public:
    explicit SaleReturnsScreen(const StoreSession &session, QWidget *parent = nullptr);

    // None until the screen has been shown once.
    ReturnListController *controller() const { return m_controller; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void initialize();
    void refresh();
    QCoro::Task<> openFinder();

    const StoreSession &m_session;
    QPointer<ReturnListController> m_controller;
    QWidget *m_pending = nullptr;
    ReturnListView *m_view = nullptr;
};
