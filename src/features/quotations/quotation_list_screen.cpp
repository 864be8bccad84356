#include "features/quotations/quotation_list_screen.h"

#include "core/accounts/account_repository.h"
#include "ui/widgets/varomint_native_ad.h"
#include "core/auth/auth_controller.h"
#include "ui/widgets/label_factory.h"
#include "ui/widgets/scrollable_page.h"
#include "ui/layout/circular_progress_indicator.h"
#include "ui/layout/list_screen_header.h"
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

#include <QLabel>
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
    m_pending = new QWidget(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pending);
}

void QuotationListScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_controller)
        initialize();
}

void QuotationListScreen::initialize()
{
    const AppTheme &theme = AppTheme::current();
    m_canManage = m_session.permissions().canManage(m_collection.module);
    m_controller = new QuotationsListController(m_session.repository<QuotationRepository>(m_collection.basePath),
                                                m_session.auth(), this);

    auto *content = new QWidget(this);
    QWidget *page = makeScrollablePage(content);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);

    QList<QWidget *> actions;
    if (m_canManage) {
        auto *add = new QPushButton(m_collection.newButton);
        add->setObjectName(QStringLiteral("newDocumentButton"));
        add->setIcon(AppIcons::icon(QStringLiteral("add"), theme.colors().onPrimary));
        connect(add, &QPushButton::clicked, this, [this] { (void)createDocument(); });
        actions.append(add);
    }
    m_header = new ListScreenHeader(theme, m_collection.headerTitle, QString(), actions, page);
    column->addWidget(m_header);
    column->addSpacing(12);

    m_error = createLabel(QString(), theme, {.role = AppTheme::BodyMedium, .color = TextColor::Error}, page);
    m_error->setObjectName(QStringLiteral("quotationsError"));
    m_error->hide();
    column->addWidget(m_error);
    column->addWidget(new VaromintNativeAd(page));
    column->addSpacing(8);

    m_loading = new CircularProgressIndicator(theme.colors().primary, page);
    m_loading->setObjectName(QStringLiteral("quotationsLoading"));
    column->addWidget(m_loading, 0, Qt::AlignHCenter);

    m_cards = new QWidget(page);
    m_cardsLayout = new QVBoxLayout(m_cards);
    m_cardsLayout->setContentsMargins(0, 0, 0, 0);
    m_cardsLayout->setSpacing(8);
    column->addWidget(m_cards);

    m_empty = new QWidget(page);
    m_empty->setObjectName(QStringLiteral("quotationsEmpty"));
    auto *empty = new QVBoxLayout(m_empty);
    empty->setContentsMargins(0, 48, 0, 0);
    auto *icon = new QLabel(m_empty);
    icon->setPixmap(AppIcons::pixmap(m_collection.emptyIcon, 40, theme.colors().primary, AppIcons::Style::Outlined,
                                     devicePixelRatioF()));
    empty->addWidget(icon, 0, Qt::AlignHCenter);
    empty->addSpacing(16);
    QLabel *emptyTitle = createLabel(m_collection.emptyTitle, theme, {.role = AppTheme::TitleMedium}, m_empty);
    emptyTitle->setAlignment(Qt::AlignCenter);
    empty->addWidget(emptyTitle);
    empty->addSpacing(4);
    QLabel *emptyText = createLabel(m_collection.emptyText, theme, {.role = AppTheme::BodyMedium}, m_empty);
    emptyText->setAlignment(Qt::AlignCenter);
    empty->addWidget(emptyText);
    column->addWidget(m_empty);
    column->addStretch(1);

    layout()->replaceWidget(m_pending, content);
    delete m_pending;
    m_pending = nullptr;

    connect(m_controller, &QuotationsListController::changed, this, &QuotationListScreen::refresh);
    refresh();
    (void)m_controller->load();
}

void QuotationListScreen::refresh()
{
    const AppTheme &theme = AppTheme::current();
    const QList<Bill> &items = m_controller->items();
    m_header->setSubtitle(QString::number(m_controller->total()) + m_collection.countSuffix);
    const std::optional<QString> error = m_controller->error();
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
    m_loading->setVisible(m_controller->isLoading() && items.isEmpty());
    // A failed load never reads as "nothing there".
    m_empty->setVisible(items.isEmpty() && !m_controller->isLoading() && !error);

    while (QLayoutItem *item = m_cardsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const Bill &document : items) {
        QuotationCard::Action onConvert;
        QuotationCard::Action onDelete;
        if (m_canManage) {
            onConvert = [this, document] { (void)convertDocument(document); };
            onDelete = [this, document] { (void)deleteDocument(document); };
        }
        const QString id = document.id;
        auto *card = new QuotationCard(
            theme, document, [this, id] { openPreview(id); }, std::move(onConvert), std::move(onDelete), m_cards);
        card->setBusy(m_running.contains(document.id));
        m_cardsLayout->addWidget(card);
    }
    m_cards->setVisible(!items.isEmpty());
}

void QuotationListScreen::setRunning(const QString &id, bool running)
{
    if (running)
        m_running.insert(id);
    else
        m_running.remove(id);
    refresh();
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
    if (!guard || !m_controller)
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
    if (!guard || !m_controller)
        co_return;
    auto *dialog = new QuotationConvertDialog(document, accounts, accountsFailed, *m_controller);
    const QString id = document.id;
    connect(dialog, &QuotationConvertDialog::runningChanged, this,
            [this, id](bool running) { setRunning(id, running); });
    co_await showAppDialog(this, dialog);
}

QCoro::Task<> QuotationListScreen::deleteDocument(Bill document)
{
    QPointer<QuotationListScreen> guard(this);
    const bool confirmed = co_await confirmDeletion(this, m_collection.deleteTitle, document.invoiceNumber);
    if (!guard || !confirmed || !m_controller || m_running.contains(document.id))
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
