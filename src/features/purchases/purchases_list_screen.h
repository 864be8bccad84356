#pragma once

#include "features/import/import_pages.h"

#include <QWidget>
#include <qcorotask.h>

#include <optional>

class ListPage;
class PurchaseListController;
class PurchaseListModel;
class QListView;
class StoreSession;

// The store's purchases for the purchases sections: search by supplier or reference as you
// type, each purchase's page, and, for members who may manage purchases, a new purchase and the
// bulk import. It loads the first time it is shown.
class PurchasesListScreen : public QWidget {
    Q_OBJECT
public:

    explicit PurchasesListScreen(const StoreSession &session, ImportOpener importOpener = {},
                                 QWidget *parent = nullptr);
    ~PurchasesListScreen() override;

    PurchaseListController *controller() const { return m_controller; }
    PurchaseListModel *model() const { return m_model; }
    QListView *listView() const { return m_list; }

private:
    void refresh();
    QCoro::Task<> openPurchase(QString purchaseId);
    QCoro::Task<> openNewPurchase();
    QCoro::Task<> showImportSheet();

    const StoreSession &m_session;
    ImportOpener m_importOpener;
    PurchaseListController *m_controller = nullptr;
    PurchaseListModel *m_model = nullptr;
    ListPage *m_page = nullptr;
    QListView *m_list = nullptr;
};
