#pragma once

#include "features/import/import_pages.h"
#include "core/parties/party_models.h"
#include "core/permissions/permission_module.h"
#include "features/shared/party_card_delegate.h"

#include <QWidget>

#include <qcorotask.h>

#include <optional>

class ApiClient;
class AuthController;
class ListScreenHeader;
class PartyController;
class PartyListModel;
class QLabel;
class QLineEdit;
class QListView;
class StoreSession;

// A section's searchable list of customers or suppliers with adding, editing, deleting, bulk
// import and a way into each party's ledger. The changes are offered only to members who may
// manage the section's module. It finds the signed-in session and the store's rights the first
// time it is shown, and loads the list then. The customers and suppliers screens differ only in
// their words, their module, their family and their ledger.
class PartyListScreen : public QWidget {
    Q_OBJECT
public:

    struct Wording {
        QString noun;       // "customer": the dialog titles, buttons and the subtitle's unit
        QString title;      // "Customers", also the import's label
        QString importKey;  // "customers"
        QString emptyIcon;  // icon name of the empty state
        QString emptyTitle; // "No customers yet"
        QString emptyBody;
        QString deleteNote; // a sentence added after the delete confirmation's text, or empty
    };

    // None until the screen has been shown once.
    PartyController *controller() const { return m_controller; }
    PartyListModel *model() const { return m_model; }
    PartyCardDelegate *cardDelegate() const { return m_delegate; }
    QListView *listView() const { return m_list; }

protected:
    PartyListScreen(const StoreSession &session, Wording wording, PermissionModule module, ImportOpener importOpener,
                    QWidget *parent);

    const StoreSession &session() const { return m_session; }

    // The section's controller over its REST family, owned by the screen.
    virtual PartyController *createController(ApiClient api, AuthController &auth) = 0;
    // Opens the party's ledger sheet; completes when it closes.
    virtual QCoro::Task<> showLedger(Party party) = 0;

    void showEvent(QShowEvent *event) override;

private:
    void initialize();
    void refresh();
    void submitSearch();
    void onCardAction(PartyCardDelegate::Action action, int row);
    QCoro::Task<> showPartyDialog(std::optional<Party> editing);
    QCoro::Task<> confirmDelete(Party party);
    QCoro::Task<> showImportSheet();
    QCoro::Task<> openLedger(Party party);

    const StoreSession &m_session;
    Wording m_wording;
    PermissionModule m_module;
    ImportOpener m_importOpener;
    PartyController *m_controller = nullptr;
    PartyListModel *m_model = nullptr;
    PartyCardDelegate *m_delegate = nullptr;
    QWidget *m_pending = nullptr;
    QWidget *m_content = nullptr;
    ListScreenHeader *m_header = nullptr;
    QLineEdit *m_search = nullptr;
    QLabel *m_error = nullptr;
    QListView *m_list = nullptr;
    QWidget *m_loading = nullptr;
    QWidget *m_empty = nullptr;
};
