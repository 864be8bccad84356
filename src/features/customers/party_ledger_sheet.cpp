#include "features/customers/party_ledger_sheet.h"

#include "core/api/resilient_client_io.h"
#include "core/auth/auth_controller.h"
#include "core/auth/auth_scope.h"
#include "core/common/label_factory.h"
#include "core/common/number_format.h"
#include "core/common/safe_file_name.h"
#include "core/common/user_error_text.h"
#include "core/customer/party_ledger_pdf_builder.h"
#include "core/layout/circular_progress_indicator.h"
#include "core/organization/organization_scope.h"
#include "core/permissions/permission_map.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "features/billing/billing_services_scope.h"
#include "features/customers/apply_store_credit_dialog.h"
#include "features/customers/party_ledger_list_view.h"
#include "features/customers/record_bill_payment_dialog.h"
#include "features/returns/record_return_dialog.h"
#include "platform/files/file_dialogs.h"
#include "platform/ui/navigator.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton *iconButton(const QString &icon, const QString &name, const QString &label, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(AppIcons::icon(icon, AppTheme::current().colors().onSurfaceVariant));
    button->setIconSize(QSize(24, 24));
    button->setAccessibleName(label);
    button->setAutoRaise(true);
    return button;
}

// A label over a figure in the medium title style, bold; gives the figure's label.
QLabel *addStat(QHBoxLayout *row, const AppTheme &theme, const QString &label, const QString &name, QWidget *parent,
                QWidget **holder = nullptr)
{
    auto *stat = new QWidget(parent);
    auto *column = new QVBoxLayout(stat);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(createLabel(label, theme, {.role = AppTheme::BodySmall}, stat));
    QLabel *figure = createLabel(QString(), theme, {.role = AppTheme::TitleMedium}, stat);
    figure->setObjectName(name);
    QFont font = figure->font();
    font.setWeight(QFont::Bold);
    figure->setFont(font);
    column->addWidget(figure);
    row->addWidget(stat, 1);
    if (holder)
        *holder = stat;
    return figure;
}

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, AppTheme::current().colors().outlineVariant);
    line->setPalette(palette);
    return line;
}

// A figure in the bold title style, in colour (or the style's own colour for Role).
void showFigure(QLabel *label, double amount, TextColor color)
{
    const AppTheme &theme = AppTheme::current();
    label->setText(QStringLiteral("₹") + formatDecimal(amount, 2));
    theme.applyTextRole(label, AppTheme::TitleMedium, resolveTextColor(theme, AppTheme::TitleMedium, color));
    QFont font = label->font();
    font.setWeight(QFont::Bold);
    label->setFont(font);
}

} // namespace

PartyLedgerSheet::PartyLedgerSheet(const AppTheme &theme, Customer customer, QWidget *parent)
    : QWidget(parent)
    , m_customer(std::move(customer))
{
    setObjectName(QStringLiteral("partyLedgerSheet"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 16, 0, 0);
    layout->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(24, 0, 24, 0);
    QLabel *title =
        createLabel(m_customer.name + QStringLiteral(" — Party Ledger"), theme, {.role = AppTheme::TitleLarge}, this);
    title->setObjectName(QStringLiteral("partyLedgerTitle"));
    header->addWidget(title, 1);
    m_download = iconButton(QStringLiteral("download"), QStringLiteral("downloadLedgerButton"),
                            QStringLiteral("Download PDF"), this);
    m_download->setToolTip(QStringLiteral("Download PDF"));
    connect(m_download, &QToolButton::clicked, this, &PartyLedgerSheet::download);
    header->addWidget(m_download);
    QToolButton *close = iconButton(QStringLiteral("close"), QStringLiteral("closeLedgerButton"), QStringLiteral("Close"), this);
    connect(close, &QToolButton::clicked, this, [this] { Navigator::popRoute(this); });
    header->addWidget(close);
    layout->addLayout(header);

    auto *state = new QWidget(this);
    m_state = new QStackedLayout(state);
    auto *progressPage = new QWidget(state);
    auto *progressLayout = new QVBoxLayout(progressPage);
    m_progress = new CircularProgressIndicator(theme.colors().primary, progressPage);
    progressLayout->addWidget(m_progress, 0, Qt::AlignCenter);
    m_loadError = createLabel(QString(), theme, {.role = AppTheme::BodyMedium, .color = TextColor::Error}, state);
    m_loadError->setObjectName(QStringLiteral("ledgerLoadError"));
    m_loadError->setAlignment(Qt::AlignCenter);
    m_nothing = new QWidget(state);

    m_body = new QWidget(state);
    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    auto *stats = new QHBoxLayout;
    stats->setContentsMargins(24, 8, 24, 8);
    stats->setSpacing(12);
    m_totalBilled = addStat(stats, theme, QStringLiteral("Total billed"), QStringLiteral("totalBilled"), m_body);
    m_totalPaid = addStat(stats, theme, QStringLiteral("Total paid"), QStringLiteral("totalPaid"), m_body);
    m_totalDue = addStat(stats, theme, QStringLiteral("Total due"), QStringLiteral("totalDue"), m_body);
    m_credit = addStat(stats, theme, QStringLiteral("Store credit"), QStringLiteral("storeCredit"), m_body, &m_creditStat);
    body->addLayout(stats);
    body->addWidget(divider(m_body));
    m_reloadError = createLabel(QString(), theme, {.role = AppTheme::BodyMedium, .color = TextColor::Error}, m_body);
    m_reloadError->setObjectName(QStringLiteral("ledgerReloadError"));
    m_reloadError->setContentsMargins(8, 8, 8, 8);
    body->addWidget(m_reloadError);
    auto *lines = new QWidget(m_body);
    m_lines = new QStackedLayout(lines);
    m_empty = createLabel(QStringLiteral("No bills yet for this customer."), theme, {.role = AppTheme::BodyMedium}, lines);
    m_empty->setObjectName(QStringLiteral("ledgerEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    auto *listPage = new QWidget(lines);
    auto *listLayout = new QVBoxLayout(listPage);
    listLayout->setContentsMargins(24, 24, 24, 24);
    m_list = new PartyLedgerListView(theme, listPage);
    m_list->setObjectName(QStringLiteral("ledgerList"));
    listLayout->addWidget(m_list);
    connect(m_list, &PartyLedgerListView::menuRequested, this, &PartyLedgerSheet::openRowMenu);
    m_lines->addWidget(m_empty);
    m_lines->addWidget(listPage);
    body->addWidget(lines, 1);

    m_state->addWidget(progressPage);
    m_state->addWidget(m_loadError);
    m_state->addWidget(m_nothing);
    m_state->addWidget(m_body);
    layout->addWidget(state, 1);
    refresh();
}

double PartyLedgerSheet::availableCredit() const
{
    double sum = 0;
    for (const CreditNoteResult &note : m_creditNotes)
        sum += note.remainingAmount;
    return sum;
}

void PartyLedgerSheet::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    const AuthController &auth = AuthScope::of(this);
    const QString baseUrl = auth.apiBaseUrl();
    m_customers.emplace(ApiClient(createResilientClient(), baseUrl));
    m_bills.emplace(ApiClient(createResilientClient(), baseUrl));
    m_accountRepository.emplace(ApiClient(createResilientClient(), baseUrl));
    m_returns.emplace(ApiClient(createResilientClient(), baseUrl));
    (void)load();
}

QCoro::Task<> PartyLedgerSheet::reload()
{
    return load();
}

QCoro::Task<> PartyLedgerSheet::load()
{
    QPointer<PartyLedgerSheet> guard(this);
    if (!m_customers)
        co_return;
    const quint64 generation = ++m_generation;
    const auto current = [&guard, this, generation] { return guard && generation == m_generation; };
    m_loading = true;
    m_error.reset();
    refresh();
    try {
        AuthController &auth = AuthScope::of(this);
        const CustomerRepository customers = *m_customers;
        const AccountRepository accounts = *m_accountRepository;
        const QString customerId = m_customer.id;
        const auto ledgerRequest = [customers, customerId](QString token) {
            return customers.getLedger(token, customerId);
        };
        PartyLedger ledger = co_await auth.authorizedRequest(ledgerRequest);
        if (!current())
            co_return;
        const auto accountsRequest = [accounts](QString token) { return accounts.list(token); };
        QList<Account> accountList = co_await auth.authorizedRequest(accountsRequest);
        if (!current())
            co_return;
        const auto notesRequest = [customers, customerId](QString token) {
            return customers.getCreditNotes(token, customerId);
        };
        const QList<CreditNoteResult> notes = co_await auth.authorizedRequest(notesRequest);
        if (!current())
            co_return;
        m_ledger = std::move(ledger);
        m_accounts = std::move(accountList);
        m_creditNotes.clear();
        for (const CreditNoteResult &note : notes) {
            if (note.remainingAmount > 0)
                m_creditNotes.append(note);
        }
    } catch (...) {
        const QString message = userErrorText(std::current_exception(), QStringLiteral("Failed to load the ledger."));
        if (!current())
            co_return;
        m_error = message;
    }
    m_loading = false;
    refresh();
}

bool PartyLedgerSheet::canManageBilling() const
{
    return OrganizationScope::permissions(this).canManage(PermissionModule::Billing);
}

void PartyLedgerSheet::refresh()
{
    m_download->setVisible(m_ledger.has_value());
    if (!m_ledger) {
        m_loadError->setText(m_error.value_or(QString()));
        if (m_loading)
            m_state->setCurrentWidget(m_progress->parentWidget());
        else if (m_error)
            m_state->setCurrentWidget(m_loadError);
        else
            m_state->setCurrentWidget(m_nothing);
        return;
    }
    m_state->setCurrentWidget(m_body);
    const double credit = availableCredit();
    showFigure(m_totalBilled, m_ledger->totalBilled, TextColor::Role);
    showFigure(m_totalPaid, m_ledger->totalPaid, TextColor::Role);
    showFigure(m_totalDue, m_ledger->totalDue, m_ledger->totalDue > 0 ? TextColor::Error : TextColor::Role);
    showFigure(m_credit, credit, TextColor::Primary);
    m_creditStat->setVisible(credit > 0);
    m_reloadError->setText(m_error.value_or(QString()));
    m_reloadError->setVisible(m_error.has_value());
    m_list->ledgerModel()->setLedger(m_ledger->entries, credit, canManageBilling());
    m_lines->setCurrentIndex(m_ledger->entries.isEmpty() ? 0 : 1);
}

QMenu *PartyLedgerSheet::openRowMenu(int row)
{
    PartyLedgerListModel *model = m_list->ledgerModel();
    if (row < 0 || row >= model->rowCount())
        return nullptr;
    const QList<PartyLedgerListModel::Action> actions = model->actionsAt(row);
    if (actions.isEmpty())
        return nullptr;
    const std::optional<QString> billId = model->entryAt(row).billId;
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("ledgerRowMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setStyleSheet(QStringLiteral("QMenu::item { min-height: 48px; padding: 0 16px; }"));
    for (PartyLedgerListModel::Action action : actions) {
        QAction *item = menu->addAction(PartyLedgerListModel::actionText(action));
        // One reminder at a time per bill.
        item->setEnabled(action != PartyLedgerListModel::Action::SendReminder || !m_reminding.contains(*billId));
        connect(item, &QAction::triggered, this, [this, row, action] { runAction(row, action); });
    }
    const QRect button = m_list->menuButtonRect(row);
    menu->popup(m_list->viewport()->mapToGlobal(button.bottomLeft()));
    return menu;
}

void PartyLedgerSheet::runAction(int row, PartyLedgerListModel::Action action)
{
    PartyLedgerListModel *model = m_list->ledgerModel();
    if (row < 0 || row >= model->rowCount() || !model->actionsAt(row).contains(action))
        return;
    const PartyLedgerEntry entry = model->entryAt(row);
    switch (action) {
    case PartyLedgerListModel::Action::ViewInvoice:
        viewInvoice(*entry.billId);
        break;
    case PartyLedgerListModel::Action::RecordPayment:
        (void)recordPayment(entry);
        break;
    case PartyLedgerListModel::Action::ApplyCredit:
        (void)applyCredit(entry);
        break;
    case PartyLedgerListModel::Action::SendReminder:
        (void)sendReminder(*entry.billId);
        break;
    case PartyLedgerListModel::Action::ReturnItems:
        (void)createReturn(entry);
        break;
    }
}

void PartyLedgerSheet::viewInvoice(const QString &billId)
{
    try {
        openInvoicePreview(this, {.billId = billId}, BillingServicesScope::of(this).invoices);
    } catch (...) {
        showSnackBar(this, userErrorText(std::current_exception()));
    }
}

QCoro::Task<> PartyLedgerSheet::recordPayment(PartyLedgerEntry entry)
{
    QPointer<PartyLedgerSheet> guard(this);
    try {
        const bool recorded =
            co_await showRecordBillPaymentDialog(this, entry, m_accounts, *m_bills, AuthScope::of(this));
        if (guard && recorded)
            co_await load();
    } catch (...) {
        if (guard)
            showSnackBar(this, userErrorText(std::current_exception(), QStringLiteral("Failed to record payment.")));
    }
}

QCoro::Task<> PartyLedgerSheet::applyCredit(PartyLedgerEntry entry)
{
    QPointer<PartyLedgerSheet> guard(this);
    try {
        const bool applied =
            co_await showApplyStoreCreditDialog(this, entry, m_creditNotes, *m_bills, AuthScope::of(this));
        if (guard && applied)
            co_await load();
    } catch (...) {
        if (guard)
            showSnackBar(this, userErrorText(std::current_exception(), QStringLiteral("Failed to apply credit.")));
    }
}

QCoro::Task<> PartyLedgerSheet::sendReminder(QString billId)
{
    QPointer<PartyLedgerSheet> guard(this);
    m_reminding.insert(billId);
    QString text;
    try {
        AuthController &auth = AuthScope::of(this);
        const BillingRepository bills = *m_bills;
        const auto request = [bills, billId](QString token) { return bills.sendReminder(token, billId); };
        const PaymentReminderResult result = co_await auth.authorizedRequest(request);
        text = QStringLiteral("Reminder logged (via ") + result.channel
               + QStringLiteral(") — no delivery provider is wired up yet.");
    } catch (...) {
        text = userErrorText(std::current_exception(), QStringLiteral("Failed to send the reminder."));
    }
    if (!guard)
        co_return;
    m_reminding.remove(billId);
    showSnackBar(this, text);
}

QCoro::Task<> PartyLedgerSheet::createReturn(PartyLedgerEntry entry)
{
    QPointer<PartyLedgerSheet> guard(this);
    try {
        AuthController &auth = AuthScope::of(this);
        const BillingRepository bills = *m_bills;
        const QString billId = *entry.billId;
        const auto request = [bills, billId](QString token) { return bills.getOne(token, billId); };
        Bill bill;
        try {
            bill = co_await auth.authorizedRequest(request);
        } catch (...) {
            const QString text = userErrorText(std::current_exception(), QStringLiteral("Failed to load this bill."));
            if (guard)
                showSnackBar(this, text);
            co_return;
        }
        if (!guard)
            co_return;
        RecordReturnOptions options;
        options.onSuccess = [guard](const ReturnResult &) {
            if (guard)
                (void)guard->load();
        };
        co_await showRecordReturnDialog(this, m_accounts, auth, std::move(bill), *m_returns,
                                        QStringLiteral("Return items — ") + entry.description, std::move(options));
    } catch (...) {
        if (guard)
            showSnackBar(this, userErrorText(std::current_exception()));
    }
}

void PartyLedgerSheet::download()
{
    if (!m_ledger)
        return;
    QPointer<PartyLedgerSheet> guard(this);
    m_download->setEnabled(false);
    bool saved = false;
    bool failed = false;
    try {
        FileDialogs &files = BillingServicesScope::of(this).invoices.fileDialogs;
        const QByteArray bytes = buildPartyLedgerPdf(*m_ledger);
        saved = files.saveBytes(this, safeFileName(m_ledger->customer.name, QStringLiteral("customer"))
                                          + QStringLiteral("-ledger.pdf"),
                                bytes);
    } catch (...) {
        failed = true;
    }
    if (!guard)
        return;
    m_download->setEnabled(true);
    if (failed)
        showSnackBar(this, QStringLiteral("Could not save the PDF."));
    else if (saved)
        showSnackBar(this, QStringLiteral("Ledger PDF downloaded."));
}

QCoro::Task<> showPartyLedgerSheet(const QWidget *context, Customer customer)
{
    auto *sheet = new PartyLedgerSheet(AppTheme::current(), std::move(customer));
    BottomSheetOptions options;
    options.initialFraction = 0.85;
    options.maxFraction = 0.95;
    options.minFraction = 0.25;
    co_await showAppBottomSheet(context, sheet, options);
}

#include "moc_party_ledger_sheet.cpp"
