/*
 * Builds the list page for one kind of party and runs the actions offered on it. The constructor
 * ties a PartyController to a ListPage, a row model and a card delegate; the controller's changed
 * signal then leads to refresh(), which copies its items into the model. Button clicks and card
 * actions start coroutines that open a dialog, an import or a ledger and wait for it. Each holds a
 * QPointer to the screen, which may be destroyed during the wait, and shows a thrown error in a
 * snack bar if the screen is still there.
 */
#include "features/shared/party_list_screen.h"

#include "ui/widgets/label_factory.h"
#include "core/common/user_error_text.h"
#include "core/common/word_case.h"
#include "core/parties/party_controller.h"
#include "ui/layout/list_page.h"
#include "core/permissions/permission_map.h"
#include "core/session/store_session.h"
#include "features/shared/party_form_dialog.h"
#include "features/shared/party_list_model.h"
#include "platform/ui/navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The delete confirmation; answers true through its route for "Delete".
QWidget *deleteConfirmation(const Party &party, const PartyListScreen::Wording &wording, const AppTheme &theme)
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("delete") + capitalized(wording.noun) + QStringLiteral("Dialog"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(16);
    column->addWidget(createLabel(QStringLiteral("Delete ") + wording.noun + QStringLiteral("?"), theme, {.role = AppTheme::TitleLarge}, content));
    // deleteNote follows the full stop directly, so a note that is not empty has to bring its own
    // leading space.
    column->addWidget(createLabel(QStringLiteral("This will permanently delete \"") + party.name +
                                      QStringLiteral("\".") + wording.deleteNote,
                                  theme, {.role = AppTheme::BodyMedium}, content));
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), content);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setProperty("variant", QStringLiteral("text"));
    // Both buttons end the route with a bool, which confirmDelete reads from the awaited result:
    // false here, true from "Delete".
    QObject::connect(cancel, &QPushButton::clicked, content, [content] { Navigator::popRoute(content, false); });
    auto *remove = new QPushButton(QStringLiteral("Delete"), content);
    remove->setObjectName(QStringLiteral("deleteButton"));
    remove->setProperty("variant", QStringLiteral("danger"));
    QObject::connect(remove, &QPushButton::clicked, content, [content] { Navigator::popRoute(content, true); });
    buttons->addWidget(cancel);
    buttons->addWidget(remove);
    column->addLayout(buttons);
    return content;
}

} // namespace

// The parameters are moved into the members, so the body reads m_wording and m_module, not
// wording. session is kept as a reference and has to outlive the screen.
PartyListScreen::PartyListScreen(const StoreSession &session, PartyRepository repository, Wording wording,
                                 PermissionModule module, ImportOpener importOpener, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
    , m_wording(std::move(wording))
    , m_module(module)
    , m_importOpener(importOpenerOrWizard(std::move(importOpener), session))
{
    const AppTheme &theme = AppTheme::current();
    // Read once, here: it decides both whether the page gets its buttons and what the delegate is
    // told about managing, and a later change of permissions does not reach either.
    const bool canManage = m_session.permissions().canManage(m_module);
    const QString noun = m_wording.noun;
    // The plural is a plain "s", used for object names: "customer" gives "customerList" but
    // "customersError".
    const QString nouns = noun + QStringLiteral("s");
    // Created before the page, which takes it by reference. The repository is moved away here and
    // cannot be used further down.
    m_controller = new PartyController(std::move(repository), m_session.auth(), this);

    QList<QWidget *> actions;
    if (canManage) {
        QPushButton *import = ListPage::action(QStringLiteral("Bulk import"), QStringLiteral("upload_file"),
                                               QStringLiteral("bulkImportButton"), ListPage::ActionStyle::Outlined);
        connect(import, &QPushButton::clicked, this, [this] { (void)showImportSheet(); });
        QPushButton *add = ListPage::action(QStringLiteral("Add ") + noun, QStringLiteral("person_add"),
                                            QStringLiteral("add") + capitalized(noun) + QStringLiteral("Button"),
                                            ListPage::ActionStyle::Filled);
        connect(add, &QPushButton::clicked, this, [this] { (void)showPartyDialog(std::nullopt); });
        // Without the right to manage, the list stays empty and the page gets no action buttons.
        actions = {import, add};
    }
    m_page = new ListPage(*m_controller,
                          {.title = m_wording.title,
                           .actions = actions,
                           .listName = noun + QStringLiteral("List"),
                           .errorName = nouns + QStringLiteral("Error"),
                           .loadingName = nouns + QStringLiteral("Loading"),
                           .emptyName = nouns + QStringLiteral("Empty"),
                           .empty = {.icon = m_wording.emptyIcon,
                                     .title = m_wording.emptyTitle,
                                     .body = m_wording.emptyBody}},
                          this);
    m_search = m_page->addSearchField(QStringLiteral("Search by name, phone, or email"),
                                      noun + QStringLiteral("SearchField"));
    connect(m_search, &QLineEdit::returnPressed, this, &PartyListScreen::submitSearch);

    m_model = new PartyListModel(this);
    m_delegate = new PartyCardDelegate(theme, this);
    m_delegate->setCanManage(canManage);
    connect(m_delegate, &PartyCardDelegate::actionRequested, this, &PartyListScreen::onCardAction);
    m_list = m_page->setPaintedRows(m_model, m_delegate);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);

    // The first refresh() is called by hand, to show what the controller holds before it signals
    // any change. It needs m_page and m_model, so it comes last.
    connect(m_controller, &PartyController::changed, this, &PartyListScreen::refresh);
    refresh();
}

// Runs on every change of the controller, including those that leave the items as they were.
void PartyListScreen::refresh()
{
    const PartyController &controller = *m_controller;
    m_page->setSubtitle(ListPage::countText(controller.total(), m_wording.noun));
    // A model reset makes the view drop its current row and selection, so the rows are replaced
    // only when they differ from the controller's.
    if (m_model->parties() != controller.items())
        m_model->setParties(controller.items());
}

void PartyListScreen::submitSearch()
{
    (void)m_controller->search(m_search->text().trimmed());
}

void PartyListScreen::onCardAction(PartyCardDelegate::Action action, int row)
{
    // The row comes from a signal and is checked against the model as it is now, since partyAt()
    // needs a valid row.
    if (row < 0 || row >= m_model->rowCount())
        return;
    // A copy, because setParties can replace the model's rows while a dialog or ledger opened for
    // this party is still up.
    const Party party = m_model->partyAt(row);
    switch (action) {
    case PartyCardDelegate::Action::Ledger:
        (void)openLedger(party);
        break;
    case PartyCardDelegate::Action::Edit:
        (void)showPartyDialog(party);
        break;
    case PartyCardDelegate::Action::Delete:
        (void)confirmDelete(party);
        break;
    }
}

QCoro::Task<> PartyListScreen::showPartyDialog(std::optional<Party> editing)
{
    // Turns null when the screen is destroyed. After a co_await it has to be tested before this or
    // any member is touched.
    QPointer<PartyListScreen> guard(this);
    try {
        co_await showPartyFormDialog(this, *m_controller, m_wording.noun, std::move(editing));
    } catch (...) {
        if (guard)
            ::showSnackBar(this, userErrorText(std::current_exception()));
    }
}

// Takes the party by value, so the coroutine keeps its own copy across both waits: the answer and
// the deletion.
QCoro::Task<> PartyListScreen::confirmDelete(Party party)
{
    QPointer<PartyListScreen> guard(this);
    try {
        QWidget *dialog = deleteConfirmation(party, m_wording, AppTheme::current());
        const DialogOptions options;
        const Navigator::Result answer = co_await showAppDialog(this, dialog, options);
        // Closing without an answer counts as "Cancel": both a missing result and false end here,
        // and nothing is deleted. The guard is tested first, as the lines after it use
        // m_controller.
        if (!guard || !answer || !answer->toBool())
            co_return;
        const bool deleted = co_await m_controller->deleteParty(party.id);
        // Nothing is shown on success. When deleteParty answers false without throwing, the
        // message comes from the controller's error; what it throws goes to the catch below.
        if (!guard || deleted)
            co_return;
        if (const std::optional<QString> error = m_controller->error())
            ::showSnackBar(this, *error);
    } catch (...) {
        if (guard)
            ::showSnackBar(this, userErrorText(std::current_exception()));
    }
}

QCoro::Task<> PartyListScreen::showImportSheet()
{
    QPointer<PartyListScreen> guard(this);
    try {
        // Locals of the coroutine, so both strings live in its frame until the opener's task is
        // done.
        const QString entity = m_wording.importKey;
        const QString label = m_wording.title;
        const std::optional<ImportResult> result = co_await m_importOpener(this, entity, label);
        // The list is loaded again only for an import that reports changed records; one closed
        // without a result, or with nothing changed, leaves it alone.
        if (!guard || !result || !result->changedRecords())
            co_return;
        co_await m_controller->load();
    } catch (...) {
        if (guard)
            ::showSnackBar(this, userErrorText(std::current_exception()));
    }
}

QCoro::Task<> PartyListScreen::openLedger(Party party)
{
    QPointer<PartyListScreen> guard(this);
    try {
        // showLedger is supplied by the derived screen. The wrapper gives every such screen the
        // same handling of a thrown error.
        co_await showLedger(std::move(party));
    } catch (...) {
        if (guard)
            ::showSnackBar(this, userErrorText(std::current_exception()));
    }
}

#include "moc_party_list_screen.cpp"
