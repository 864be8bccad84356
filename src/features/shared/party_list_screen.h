#pragma once

#include "features/import/import_pages.h"
#include "core/parties/party_models.h"
#include "core/permissions/permission_module.h"
#include "features/shared/party_card_delegate.h"

#include <QWidget>

#include <qcorotask.h>

#include <optional>

class ListPage;
class PartyController;
class PartyListModel;
class PartyRepository;
class QLineEdit;
class QListView;
class StoreSession;

// A section's searchable list of customers or suppliers with adding, editing, deleting, bulk
// import and a way into each party's ledger. The changes are offered only to members who may
// manage the section's module. It loads the list the first time it is shown. The customers and
// suppliers screens differ only in their words, their module, their family and their ledger.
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

    PartyController *controller() const { return m_controller; }
    PartyListModel *model() const { return m_model; }
    PartyCardDelegate *cardDelegate() const { return m_delegate; }
    QListView *listView() const { return m_list; }

protected:
    // repository: the section's REST family.
    PartyListScreen(const StoreSession &session, PartyRepository repository, Wording wording, PermissionModule module,
                    ImportOpener importOpener, QWidget *parent);

    const StoreSession &session() const { return m_session; }

    // Opens the party's ledger sheet; completes when it closes.
    virtual QCoro::Task<> showLedger(Party party) = 0;

private:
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
    ListPage *m_page = nullptr;
    QLineEdit *m_search = nullptr;
    QListView *m_list = nullptr;
};
