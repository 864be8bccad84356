#include "features/quotations/quotation_list_screen.h"

#include "core/accounts/account_repository.h"
#include "ui/layout/list_page.h"
#include "core/permissions/permission_map.h"
#include "core/quotations/quotations_list_controller.h"
#include "core/session/store_session.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/confirm_dialog.h"
#include "features/invoice/invoice_pages.h"
#include "features/quotations/quotation_card.h"
#include "features/quotations/quotation_convert_dialog.h"
#include "features/quotations/quotation_entry_page.h"
#include "platform/ui/navigator.h"
#include "ui/widgets/row_widget_view.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

QuotationListScreen::QuotationListScreen(const StoreSession &session, const QuotationCollection &collection,
                                         QWidget *parent)
    : QWidget(parent)
    , m_session(session)
    , m_collection(collection)
{
    setObjectName(QStringLiteral("quotationListScreen"));
    m_canManage = m_session.permissions().canManage(m_collection.module);
    m_controller = new QuotationsListController(m_session.repository<QuotationRepository>(m_collection.basePath),
                                                m_session.auth(), this);

    QList<QWidget *> actions;
    if (m_canManage) {
        QPushButton *add = ListPage::action(m_collection.newButton, QStringLiteral("add"),
                                            QStringLiteral("newDocumentButton"), ListPage::ActionStyle::Filled);
        connect(add, &QPushButton::clicked, this, [this] { (void)createDocument(); });
        actions.append(add);
    }
    m_page = new ListPage(*m_controller,
                          {.title = m_collection.headerTitle,
                           .actions = actions,
                           .listName = QStringLiteral("quotationList"),
                           .errorName = QStringLiteral("quotationsError"),
                           .loadingName = QStringLiteral("quotationsLoading"),
                           .emptyName = QStringLiteral("quotationsEmpty"),
                           .empty = {.icon = m_collection.emptyIcon,
                                     .iconStyle = AppIcons::Style::Outlined,
                                     .title = m_collection.emptyTitle,
                                     .body = m_collection.emptyText,
                                     .topMargin = 48}},
                          this);
    m_rows = m_page->setWidgetRows([this](int row) { return documentCard(m_controller->items().at(row)); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);

    connect(m_controller, &QuotationsListController::changed, this, &QuotationListScreen::refresh);
    refresh();
}

void QuotationListScreen::refresh()
{
    m_page->setSubtitle(QString::number(m_controller->total()) + m_collection.countSuffix);
}

QWidget *QuotationListScreen::documentCard(const Bill &document)
{
    QuotationCard::Action onConvert;
    QuotationCard::Action onDelete;
    if (m_canManage) {
        onConvert = [this, document] { (void)convertDocument(document); };
        onDelete = [this, document] { (void)deleteDocument(document); };
    }
    const QString id = document.id;
    auto *card = new QuotationCard(AppTheme::current(), document, [this, id] { openPreview(id); },
                                   std::move(onConvert), std::move(onDelete));
    card->setBusy(m_running.contains(id));
    return card;
}

void QuotationListScreen::setRunning(const QString &id, bool running)
{
    if (running)
        m_running.insert(id);
    else
        m_running.remove(id);
    m_page->rebuildRows();
}

void QuotationListScreen::openPreview(const QString &id)
{
    InvoicePreviewRequest request{id, m_collection.previewAsQuotation, m_collection.previewBasePath};
    openInvoicePreview(this, m_session, std::move(request));
}

QCoro::Task<> QuotationListScreen::createDocument()
{
    QPointer<QuotationListScreen> guard(this);
    auto *page = new QuotationEntryPage(m_session, m_collection);
    co_await pushPage(this, page);
    if (!guard)
        co_return;
    // Whatever the page returned, even nothing.
    co_await m_controller->load();
}

QCoro::Task<> QuotationListScreen::convertDocument(Bill document)
{
    QPointer<QuotationListScreen> guard(this);
    QList<Account> accounts;
    bool accountsFailed = false;
    try {
        const AccountRepository repository = m_session.repository<AccountRepository>();
        const auto listAccounts = [repository](QString token) { return repository.list(token); };
        accounts = co_await m_session.auth().authorizedRequest(listAccounts);
    } catch (...) {
        accountsFailed = true;
    }
    if (!guard)
        co_return;
    auto *dialog = new QuotationConvertDialog(m_session, document, accounts, accountsFailed, *m_controller);
    const QString id = document.id;
    connect(dialog, &QuotationConvertDialog::runningChanged, this,
            [this, id](bool running) { setRunning(id, running); });
    // A conversion takes the Convert button that opened the dialog away: the focus is placed here,
    // on the document, and the bill it became is said by its number.
    const DialogOptions options{.returnsFocus = false};
    const Navigator::Result answer = co_await showAppDialog(this, dialog, options);
    if (!guard || !answer || !answer->canConvert<Bill>())
        co_return;
    focusDocument(id);
    showSnackBar(this, QStringLiteral("%1 converted to bill %2.").arg(document.invoiceNumber,
                                                                        answer->value<Bill>().invoiceNumber));
}

void QuotationListScreen::focusDocument(const QString &id)
{
    const QList<Bill> &items = m_controller->items();
    for (int row = 0; row < items.size(); ++row) {
        if (items.at(row).id != id)
            continue;
        if (QWidget *card = m_rows->rowWidget(row); card && card->isVisible())
            card->setFocus(Qt::OtherFocusReason);
        return;
    }
}

QCoro::Task<> QuotationListScreen::deleteDocument(Bill document)
{
    QPointer<QuotationListScreen> guard(this);
    const bool confirmed = co_await confirmDeletion(this, m_collection.deleteTitle, document.invoiceNumber);
    if (!guard || !confirmed || m_running.contains(document.id))
        co_return;
    setRunning(document.id, true);
    const bool removed = co_await m_controller->remove(document.id);
    if (!guard)
        co_return;
    setRunning(document.id, false);
    if (!removed && m_controller->error())
        showSnackBar(this, *m_controller->error());
}

#include "moc_quotation_list_screen.cpp"
