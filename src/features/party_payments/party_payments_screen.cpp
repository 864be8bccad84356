#include "features/party_payments/party_payments_screen.h"

#include "ui/widgets/varomint_native_ad.h"
#include "core/common/date_text.h"
#include "core/common/ist_time.h"
#include "ui/widgets/label_factory.h"
#include "core/common/number_format.h"
#include "ui/widgets/scrollable_page.h"
#include "core/common/user_error_text.h"
#include "ui/layout/circular_progress_indicator.h"
#include "ui/layout/list_screen_header.h"
#include "core/party_payments/party_payment_list_controller.h"
#include "core/permissions/permission_map.h"
#include "core/session/store_session.h"
#include "ui/theme/app_card.h"
#include "ui/theme/app_icons.h"
#include "features/shared/payment_account_choices.h"
#include "platform/ui/navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One payment: the party as title, the note (or the screen's words) and the IST day under it,
// the amount at the end. Rows do nothing when clicked.
QWidget *paymentRow(const PartyPayment &payment, const QString &noNoteSubtitle, const AppTheme &theme)
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    auto *text = new QVBoxLayout;
    text->setSpacing(2);
    QLabel *title = createLabel(payment.partyName, theme, {.role = AppTheme::TitleMedium}, content);
    title->setObjectName(QStringLiteral("paymentParty"));
    text->addWidget(title);
    const QString note = payment.note.value_or(QString());
    QLabel *subtitle = createLabel((note.isEmpty() ? noNoteSubtitle : note) + QStringLiteral(" · ") +
                                       shortDateText(istDate(payment.paymentDate)),
                                   theme, {.role = AppTheme::BodyMedium, .color = TextColor::Muted}, content);
    subtitle->setObjectName(QStringLiteral("paymentSubtitle"));
    text->addWidget(subtitle);
    row->addLayout(text, 1);
    QLabel *amount = createLabel(formatMoney(payment.amount), theme, {.role = AppTheme::TitleSmall}, content);
    amount->setObjectName(QStringLiteral("paymentAmount"));
    row->addWidget(amount, 0, Qt::AlignVCenter);
    return new AppCard(theme, content);
}

} // namespace

PartyPaymentsScreen::PartyPaymentsScreen(const StoreSession &session, Wording wording, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
    , m_wording(std::move(wording))
{
    m_pending = new QWidget(this);
    auto *pendingLayout = new QVBoxLayout(m_pending);
    pendingLayout->addWidget(new CircularProgressIndicator(AppTheme::current().colors().primary, m_pending), 0,
                             Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pending);
}

void PartyPaymentsScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_controller)
        initialize();
}

void PartyPaymentsScreen::initialize()
{
    const AppTheme &theme = AppTheme::current();
    const bool canManage = m_session.permissions().canManage(m_wording.module);
    m_controller = new PartyPaymentListController(
        m_session.repository<PartyPaymentRepository>(m_wording.basePath), m_session.auth(), this);
    m_accounts = new PaymentAccountChoices(m_session.repository<AccountRepository>(), m_session.auth(), this);

    auto *content = new QWidget(this);
    QWidget *page = makeScrollablePage(content);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    QList<QWidget *> actions;
    if (canManage) {
        auto *add = new QPushButton(m_wording.addLabel);
        add->setObjectName(QStringLiteral("newPaymentButton"));
        add->setIcon(AppIcons::icon(QStringLiteral("add"), theme.colors().onPrimary));
        connect(add, &QPushButton::clicked, this, [this] { (void)showRecordDialog(); });
        actions = {add};
    }
    m_header = new ListScreenHeader(theme, m_wording.title, QString(), actions, page);
    column->addWidget(m_header);
    m_error = createLabel(QString(), theme, {.role = AppTheme::BodyMedium, .color = TextColor::Error}, page);
    m_error->setObjectName(QStringLiteral("paymentsError"));
    m_error->setContentsMargins(0, 16, 0, 0);
    m_error->hide();
    column->addWidget(m_error);
    column->addSpacing(24);
    column->addWidget(new VaromintNativeAd(page));
    column->addSpacing(24);

    m_rows = new QWidget(page);
    m_rows->setObjectName(QStringLiteral("paymentRows"));
    m_rowsLayout = new QVBoxLayout(m_rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(8);
    column->addWidget(m_rows);
    column->addStretch(1);
    m_loading = new CircularProgressIndicator(theme.colors().primary, page);
    m_loading->setObjectName(QStringLiteral("paymentsLoading"));
    column->addWidget(m_loading, 0, Qt::AlignHCenter);

    m_empty = new QWidget(page);
    m_empty->setObjectName(QStringLiteral("paymentsEmpty"));
    auto *empty = new QVBoxLayout(m_empty);
    empty->setContentsMargins(0, 0, 0, 0);
    empty->setSpacing(8);
    auto *icon = new QLabel(m_empty);
    icon->setPixmap(AppIcons::pixmap(m_wording.emptyIcon, 48, theme.colors().primary, AppIcons::Style::Filled,
                                     devicePixelRatioF()));
    empty->addWidget(icon, 0, Qt::AlignHCenter);
    QLabel *emptyTitle =
        createLabel(QStringLiteral("No payments recorded yet"), theme, {.role = AppTheme::TitleMedium}, m_empty);
    emptyTitle->setAlignment(Qt::AlignCenter);
    empty->addWidget(emptyTitle);
    QLabel *emptyBody = createLabel(m_wording.emptyMessage, theme, {.role = AppTheme::BodyMedium}, m_empty);
    emptyBody->setAlignment(Qt::AlignCenter);
    empty->addWidget(emptyBody);
    column->addWidget(m_empty);
    column->addStretch(1);

    layout()->replaceWidget(m_pending, content);
    delete m_pending;
    m_pending = nullptr;

    connect(m_controller, &PartyPaymentListController::changed, this, &PartyPaymentsScreen::refresh);
    refresh();
    (void)m_controller->load();
    (void)m_accounts->load();
}

void PartyPaymentsScreen::refresh()
{
    const AppTheme &theme = AppTheme::current();
    const PartyPaymentListController &controller = *m_controller;
    m_header->setSubtitle(QString::number(controller.total()) + QStringLiteral(" payment(s)"));
    const std::optional<QString> error = controller.error();
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());

    while (QLayoutItem *item = m_rowsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const PartyPayment &payment : controller.items())
        m_rowsLayout->addWidget(paymentRow(payment, m_wording.noNoteSubtitle, theme));
    const bool hasItems = !controller.items().isEmpty();
    m_rows->setVisible(hasItems);
    m_loading->setVisible(controller.isLoading() && !hasItems);
    // A failed load is not "nothing recorded": the error line speaks instead.
    m_empty->setVisible(!controller.isLoading() && !hasItems && !error);
}

QCoro::Task<> PartyPaymentsScreen::showRecordDialog()
{
    QPointer<PartyPaymentsScreen> guard(this);
    try {
        // The accounts failed or were not there: try again for this dialog.
        if (m_accounts->accounts().isEmpty() && !m_accounts->isLoading())
            (void)m_accounts->load();
        auto *dialog = new PartyPaymentDialog(m_session, m_wording.direction, m_wording.dialog, *m_controller,
                                              *m_accounts);
        const DialogOptions options;
        co_await showAppDialog(this, dialog, options);
    } catch (...) {
        if (guard)
            ::showSnackBar(this, userErrorText(std::current_exception()));
    }
}

#include "moc_party_payments_screen.cpp"
