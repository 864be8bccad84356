#include "features/shared/party_list_screen.h"

#include "ui/widgets/literal_text.h"
#include "ui/widgets/search_field.h"
#include "ui/widgets/varomint_native_ad.h"
#include "ui/widgets/label_factory.h"
#include "ui/widgets/scrollable_page.h"
#include "core/common/user_error_text.h"
#include "core/common/word_case.h"
#include "core/parties/party_controller.h"
#include "ui/layout/circular_progress_indicator.h"
#include "ui/layout/list_screen_header.h"
#include "core/permissions/permission_map.h"
#include "core/session/store_session.h"
#include "ui/theme/app_icons.h"
#include "features/shared/party_form_dialog.h"
#include "features/shared/party_list_model.h"
#include "platform/ui/navigator.h"

#include <QAction>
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
    column->addWidget(createLabel(QStringLiteral("This will permanently delete \"") + party.name +
                                      QStringLiteral("\".") + wording.deleteNote,
                                  theme, {.role = AppTheme::BodyMedium}, content));
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), content);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setProperty("variant", QStringLiteral("text"));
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

QPushButton *headerAction(const QString &text, const QString &icon, const QString &name, bool outlined,
                          const AppTheme &theme)
{
    auto *button = new QPushButton(literalText(text));
    button->setObjectName(name);
    const QColor color = outlined ? theme.colors().secondaryText : theme.colors().onPrimary;
    button->setIcon(AppIcons::icon(icon, color));
    if (outlined)
        button->setProperty("variant", QStringLiteral("secondary"));
    return button;
}

} // namespace

PartyListScreen::PartyListScreen(const StoreSession &session, Wording wording, PermissionModule module,
                                 ImportOpener importOpener, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
    , m_wording(std::move(wording))
    , m_module(module)
    , m_importOpener(importOpenerOrWizard(std::move(importOpener), session))
{
    // Until the session is at hand: a ring in the middle.
    m_pending = new QWidget(this);
    auto *pendingLayout = new QVBoxLayout(m_pending);
    pendingLayout->addWidget(new CircularProgressIndicator(AppTheme::current().colors().primary, m_pending), 0,
                             Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pending);
}

void PartyListScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_controller)
        initialize();
}

void PartyListScreen::initialize()
{
    const AppTheme &theme = AppTheme::current();
    const bool canManage = m_session.permissions().canManage(m_module);
    const QString noun = m_wording.noun;
    const QString nouns = noun + QStringLiteral("s");
    m_controller = createController(m_session.api(), m_session.auth());

    m_content = new QWidget(this);
    QWidget *page = makeScrollablePage(m_content);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);

    QList<QWidget *> actions;
    if (canManage) {
        QPushButton *import = headerAction(QStringLiteral("Bulk import"), QStringLiteral("upload_file"),
                                           QStringLiteral("bulkImportButton"), true, theme);
        connect(import, &QPushButton::clicked, this, [this] { (void)showImportSheet(); });
        QPushButton *add = headerAction(QStringLiteral("Add ") + noun, QStringLiteral("person_add"),
                                        QStringLiteral("add") + capitalized(noun) + QStringLiteral("Button"), false,
                                        theme);
        connect(add, &QPushButton::clicked, this, [this] { (void)showPartyDialog(std::nullopt); });
        actions = {import, add};
    }
    m_header = new ListScreenHeader(theme, m_wording.title, QString(), actions, page);
    column->addWidget(m_header);
    column->addSpacing(24);

    m_search = new SearchField(theme, QStringLiteral("Search by name, phone, or email"), noun + QStringLiteral("SearchField"), page);
    connect(m_search, &QLineEdit::returnPressed, this, &PartyListScreen::submitSearch);
    column->addWidget(m_search);

    m_error = createLabel(QString(), theme, {.role = AppTheme::BodyMedium, .color = TextColor::Error}, page);
    m_error->setObjectName(nouns + QStringLiteral("Error"));
    m_error->setContentsMargins(0, 16, 0, 0);
    m_error->hide();
    column->addWidget(m_error);
    column->addSpacing(24);
    column->addWidget(new VaromintNativeAd(page));
    column->addSpacing(24);

    m_model = new PartyListModel(this);
    m_delegate = new PartyCardDelegate(theme, this);
    m_delegate->setCanManage(canManage);
    connect(m_delegate, &PartyCardDelegate::actionRequested, this, &PartyListScreen::onCardAction);
    m_list = new QListView(page);
    m_list->setObjectName(noun + QStringLiteral("List"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(m_delegate);
    m_list->setUniformItemSizes(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setMouseTracking(true);
    // The page scrolls, the list does not: it is as tall as its cards.
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->viewport()->setAutoFillBackground(false);
    column->addWidget(m_list);
    column->addStretch(1);

    m_loading = new CircularProgressIndicator(theme.colors().primary, page);
    m_loading->setObjectName(nouns + QStringLiteral("Loading"));
    column->addWidget(m_loading, 0, Qt::AlignHCenter);

    m_empty = new QWidget(page);
    m_empty->setObjectName(nouns + QStringLiteral("Empty"));
    auto *empty = new QVBoxLayout(m_empty);
    empty->setContentsMargins(0, 0, 0, 0);
    empty->setSpacing(0);
    auto *icon = new QLabel(m_empty);
    icon->setPixmap(AppIcons::pixmap(m_wording.emptyIcon, 40, theme.colors().primary, AppIcons::Style::Filled,
                                     devicePixelRatioF()));
    empty->addWidget(icon, 0, Qt::AlignHCenter);
    empty->addSpacing(16);
    QLabel *emptyTitle = createLabel(m_wording.emptyTitle, theme, {.role = AppTheme::TitleMedium}, m_empty);
    emptyTitle->setAlignment(Qt::AlignCenter);
    empty->addWidget(emptyTitle);
    empty->addSpacing(4);
    QLabel *emptyBody = createLabel(m_wording.emptyBody, theme, {.role = AppTheme::BodyMedium}, m_empty);
    emptyBody->setAlignment(Qt::AlignCenter);
    empty->addWidget(emptyBody);
    column->addWidget(m_empty);
    column->addStretch(1);

    layout()->replaceWidget(m_pending, m_content);
    delete m_pending;
    m_pending = nullptr;

    connect(m_controller, &PartyController::changed, this, &PartyListScreen::refresh);
    refresh();
    (void)m_controller->load();
}

void PartyListScreen::refresh()
{
    const PartyController &controller = *m_controller;
    m_header->setSubtitle(QString::number(controller.total()) + QStringLiteral(" ") + m_wording.noun +
                          QStringLiteral("(s)"));
    const std::optional<QString> error = controller.error();
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());

    if (m_model->parties() != controller.parties())
        m_model->setParties(controller.parties());
    const bool hasParties = !controller.parties().isEmpty();
    m_list->setFixedHeight(int(controller.parties().size())
                           * (PartyCardDelegate::kCardHeight + PartyCardDelegate::kCardGap));
    m_list->setVisible(hasParties);
    m_loading->setVisible(controller.isLoading() && !hasParties);
    // A failed load is not "nothing there": the error line speaks instead.
    m_empty->setVisible(!controller.isLoading() && !hasParties && !error);
}

void PartyListScreen::submitSearch()
{
    (void)m_controller->search(m_search->text().trimmed());
}

void PartyListScreen::onCardAction(PartyCardDelegate::Action action, int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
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
    QPointer<PartyListScreen> guard(this);
    try {
        co_await showPartyFormDialog(this, *m_controller, m_wording.noun, std::move(editing));
    } catch (...) {
        if (guard)
            ::showSnackBar(this, userErrorText(std::current_exception()));
    }
}

QCoro::Task<> PartyListScreen::confirmDelete(Party party)
{
    QPointer<PartyListScreen> guard(this);
    try {
        QWidget *dialog = deleteConfirmation(party, m_wording, AppTheme::current());
        const DialogOptions options;
        const Navigator::Result answer = co_await showAppDialog(this, dialog, options);
        if (!guard || !answer || !answer->toBool())
            co_return;
        const bool deleted = co_await m_controller->deleteParty(party.id);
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
        const QString entity = m_wording.importKey;
        const QString label = m_wording.title;
        const std::optional<ImportResult> result = co_await m_importOpener(this, entity, label);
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
        co_await showLedger(std::move(party));
    } catch (...) {
        if (guard)
            ::showSnackBar(this, userErrorText(std::current_exception()));
    }
}

#include "moc_party_list_screen.cpp"
