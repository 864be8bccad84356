#pragma once

#include "features/import/import_pages.h"

#include <QWidget>
#include <qcorotask.h>

#include <optional>

class ListScreenHeader;
class PurchaseCardDelegate;
class PurchaseListController;
class PurchaseListModel;
class QLabel;
class QLineEdit;
class QListView;
class StoreSession;

// The store's purchases for the purchases sections: search by supplier or reference as you
// type, each purchase's page, and, for members who may manage purchases, a new purchase and the
// bulk import. It finds its scopes the first time it is shown and loads then.
class PurchasesListScreen : public QWidget {
    Q_OBJECT
public:

    explicit PurchasesListScreen(const StoreSession &session, ImportOpener importOpener = {},
                                 QWidget *parent = nullptr);
    ~PurchasesListScreen() override;

    // None until the screen has been shown once.
    PurchaseListController *controller() const { return m_controller; }
    PurchaseListModel *model() const { return m_model; }
    QListView *listView() const { return m_list; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void initialize();
    void refresh();
    QCoro::Task<> openPurchase(QString purchaseId);
    QCoro::Task<> openNewPurchase();
    QCoro::Task<> showImportSheet();

    const StoreSession &m_session;
    ImportOpener m_importOpener;
    PurchaseListController *m_controller = nullptr;
    PurchaseListModel *m_model = nullptr;
    PurchaseCardDelegate *m_delegate = nullptr;
    QWidget *m_pending = nullptr;
    ListScreenHeader *m_header = nullptr;
    QLineEdit *m_search = nullptr;
    QLabel *m_error = nullptr;
    QListView *m_list = nullptr;
    QWidget *m_loading = nullptr;
    QWidget *m_empty = nullptr;
};
