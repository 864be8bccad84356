#pragma once

#include "core/returns/return_list_controller.h"
#include <QPointer>
#include <QWidget>

#include <qcorotask.h>

class DocumentCardDelegate;
class ListScreenHeader;
class QLabel;
class QListView;
class QStandardItemModel;

// The sale returns section: every return recorded, newest first as the back-end sends them, each
// opening the bill it was made against. Members who may manage billing start a new return from
// the invoice finder; the list reloads when the finder closes. Builds its controller when first
// shown, below the store scopes.
class SaleReturnsScreen : public QWidget {
    Q_OBJECT
public:
    explicit SaleReturnsScreen(QWidget *parent = nullptr);

    // None until the screen has been shown once.
    ReturnListController *controller() const { return m_controller; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void initialize();
    void refresh();
    QCoro::Task<> openFinder();

    QPointer<ReturnListController> m_controller;
    QWidget *m_pending = nullptr;
    ListScreenHeader *m_header = nullptr;
    QLabel *m_error = nullptr;
    QStandardItemModel *m_model = nullptr;
    DocumentCardDelegate *m_delegate = nullptr;
    QListView *m_list = nullptr;
    QWidget *m_loading = nullptr;
    QWidget *m_empty = nullptr;
};
