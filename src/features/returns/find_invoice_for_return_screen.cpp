#include "features/returns/find_invoice_for_return_screen.h"

#include "core/common/due_note.h"
#include "core/common/payment_status_text.h"
#include "features/shared/payment_account_choices.h"
#include "core/auth/auth_controller.h"
#include "core/billing/billing_repository.h"
#include "core/common/date_text.h"
#include "core/common/debouncer.h"
#include "core/common/ist_time.h"
#include "ui/widgets/alert_label.h"
#include "ui/widgets/label_factory.h"
#include "core/common/number_format.h"
#include "ui/widgets/scrollable_page.h"
#include "ui/widgets/search_field.h"
#include "ui/widgets/spoken_status.h"
#include "core/common/user_error_text.h"
#include "ui/layout/circular_progress_indicator.h"
#include "ui/layout/titled_page.h"
#include "core/returns/return_repository.h"
#include "core/session/store_session.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"
#include "features/shared/document_card_delegate.h"
#include "features/shared/document_card_model.h"
#include "features/returns/record_return_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QStandardItem>
#include <QVBoxLayout>

#include <utility>

FindInvoiceForReturnScreen::FindInvoiceForReturnScreen(const StoreSession &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("findInvoiceForReturnScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Built before it shows, so the search is there to take the focus as the page opens.
    initialize();
}

void FindInvoiceForReturnScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_initialized)
        return;
    m_initialized = true;
    (void)search(QString());
    (void)m_accounts->load();
}

void FindInvoiceForReturnScreen::initialize()
{
    const AppTheme &theme = AppTheme::current();
    const QString pageTitle = QStringLiteral("Find Invoice to Return");
    m_accounts = new PaymentAccountChoices(m_session.repository<AccountRepository>(), m_session.auth(), this);
    m_debounce = new Debouncer(m_session.clock(), kDebounceMs, this);
    connect(m_debounce, &Debouncer::fired, this, [this] { (void)search(m_pendingQuery); });

    auto *body = new QWidget;
    QWidget *page = makeScrollablePage(body);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(8);

    m_search = new SearchField(theme, QStringLiteral("Search by invoice number, customer name, or date"), QStringLiteral("invoiceSearchField"), page);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_pendingQuery = text;
        m_openSingleMatch = false;
        m_debounce->restart();
    });
    // Enter opens the only match; typed ahead of the search, it searches at once and opens the
    // only match that comes back.
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        if (m_searching || m_debounce->isPending()) {
            m_debounce->cancel();
            m_openSingleMatch = true;
            (void)search(m_search->text());
        } else if (m_results.size() == 1 && !m_error) {
            (void)openReturn(0);
        }
    });
    column->addWidget(m_search);
    m_spinner = new CircularProgressIndicator(theme.colors().primary, m_search);
    m_spinner->setFixedSize(16, 16);

    m_found = new SpokenStatus(theme, {.role = AppTheme::BodySmall, .color = TextColor::Muted}, page);
    m_found->setObjectName(QStringLiteral("invoiceSearchFound"));
    column->addWidget(m_found);

    m_errorLabel = new AlertLabel(theme, AppTheme::BodyMedium, page);
    m_errorLabel->setObjectName(QStringLiteral("invoiceSearchError"));
    column->addWidget(m_errorLabel);

    m_model = new DocumentCardModel(this);
    m_delegate = new DocumentCardDelegate(theme, this);
    m_list = DocumentCardDelegate::createList(QStringLiteral("invoiceResults"), m_model, m_delegate, page);
    // A screen reader announces the list by the page's purpose, as every list page's list.
    m_list->setAccessibleName(pageTitle);
    connect(m_delegate, &DocumentCardDelegate::opened, this, [this](int row) { (void)openReturn(row); });
    column->addWidget(m_list);

    m_loading = new CircularProgressIndicator(theme.colors().primary, page);
    column->addWidget(m_loading, 0, Qt::AlignHCenter);

    m_empty = new QWidget(page);
    m_empty->setObjectName(QStringLiteral("invoicesEmpty"));
    auto *empty = new QVBoxLayout(m_empty);
    empty->setContentsMargins(0, 48, 0, 0);
    auto *icon = new QLabel(m_empty);
    icon->setPixmap(AppIcons::pixmap(QStringLiteral("receipt_long"), 40, theme.colors().primary,
                                     AppIcons::Style::Outlined, devicePixelRatioF()));
    empty->addWidget(icon, 0, Qt::AlignHCenter);
    m_emptyTitle = new SpokenStatus(theme, {.role = AppTheme::TitleMedium}, m_empty);
    m_emptyTitle->setAlignment(Qt::AlignCenter);
    m_emptyTitle->showQuietly(QStringLiteral("No invoices found"));
    empty->addWidget(m_emptyTitle);
    QLabel *hint = createLabel(QStringLiteral("Try a different invoice number, customer name, or date."), theme,
                               {.role = AppTheme::BodyMedium, .color = TextColor::Muted}, m_empty);
    hint->setAlignment(Qt::AlignCenter);
    empty->addWidget(hint);
    column->addWidget(m_empty);
    column->addStretch(1);

    layout()->addWidget(new TitledPage(pageTitle, body, this));
    refresh();
}

QCoro::Task<> FindInvoiceForReturnScreen::search(QString text)
{
    QPointer<FindInvoiceForReturnScreen> guard(this);
    const RequestGeneration::Token generation = m_searches.next();
    m_searching = true;
    m_error.reset();
    refresh();
    try {
        AuthController &auth = m_session.auth();
        const BillingRepository repository = m_session.repository<BillingRepository>();
        BillListQuery query;
        if (!text.trimmed().isEmpty())
            query.search = text.trimmed();
        const auto listBills = [repository, query](QString token) { return repository.list(token, query); };
        const BillPage page = co_await auth.authorizedRequest(listBills);
        if (!guard || !m_searches.isCurrent(generation))
            co_return;
        m_results = page.items;
    } catch (...) {
        const QString message = userErrorText(std::current_exception(), QStringLiteral("Failed to search invoices."));
        if (!guard || !m_searches.isCurrent(generation))
            co_return;
        m_error = message;
    }
    m_searching = false;
    refresh();
    if (!text.trimmed().isEmpty())
        sayFound();
    if (std::exchange(m_openSingleMatch, false) && !m_error && m_results.size() == 1)
        (void)openReturn(0);
}

void FindInvoiceForReturnScreen::sayFound()
{
    if (m_error)
        return;
    if (m_results.isEmpty()) {
        m_emptyTitle->say(m_emptyTitle->text());
        return;
    }
    const QString count = SpokenStatus::resultCount(m_results.size());
    const QString only = m_results.size() == 1 ? m_model->index(0, 0).data(Qt::AccessibleTextRole).toString() : QString();
    m_found->say(count, only.isEmpty() ? QString() : count + QStringLiteral(": ") + only);
}

QCoro::Task<> FindInvoiceForReturnScreen::openReturn(int row)
{
    if (row < 0 || row >= m_results.size())
        co_return;
    QPointer<FindInvoiceForReturnScreen> guard(this);
    try {
        const Bill bill = m_results.at(row);
        const bool ready = co_await m_accounts->settled();
        if (!guard || !ready)
            co_return;
        const QString title = QStringLiteral("Return items — ") + bill.invoiceNumber;
        RecordReturnOptions options;
        options.accountsFailed = m_accounts->failed();
        co_await showRecordReturnDialog(this, m_session, m_accounts->accounts(), bill, title, options);
    } catch (...) {
        // Nothing to report: the dialog shows its own failures.
    }
}

void FindInvoiceForReturnScreen::refresh()
{
    m_spinner->setVisible(m_searching);
    m_spinner->move(m_search->width() - 24, (m_search->height() - 16) / 2);
    m_errorLabel->setMessage(m_error.value_or(QString()));
    // The count speaks of the search that found it: another one, or its failure, puts it away.
    if (m_searching || m_error || m_results.isEmpty())
        m_found->clear();
    QList<QStandardItem *> rows;
    for (const Bill &bill : std::as_const(m_results)) {
        auto *item = new QStandardItem(bill.invoiceNumber);
        item->setData(bill.customerName.value_or(QStringLiteral("Walk-in")) + QStringLiteral(" · ") +
                          shortDateText(istDate(bill.billDate)),
                      DocumentCardDelegate::SubtitleRole);
        item->setData(formatMoney(bill.grandTotal), DocumentCardDelegate::TrailingRole);
        item->setData(paymentStatusText(bill.paymentStatus, bill.paidAmount, DueNote::dueReductionOf(bill.creditNotes)),
                      DocumentCardDelegate::TrailingDetailRole);
        rows.append(item);
    }
    m_model->replaceRows(rows);
    DocumentCardDelegate::fitHeight(m_list);
    const bool hasRows = !m_results.isEmpty();
    m_list->setVisible(hasRows);
    m_loading->setVisible(m_searching && !hasRows);
    // A failed search is not "no invoices".
    m_empty->setVisible(!m_searching && !hasRows && !m_error);
}

#include "moc_find_invoice_for_return_screen.cpp"
