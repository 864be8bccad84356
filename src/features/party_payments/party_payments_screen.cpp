#include "features/party_payments/party_payments_screen.h"

#include "core/common/date_text.h"
#include "core/common/ist_time.h"
#include "ui/widgets/label_factory.h"
#include "core/common/number_format.h"
#include "core/common/user_error_text.h"
#include "ui/layout/list_page.h"
#include "core/party_payments/party_payment_list_controller.h"
#include "core/permissions/permission_map.h"
#include "core/session/store_session.h"
#include "ui/theme/app_card.h"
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
    const bool canManage = m_session.permissions().canManage(m_wording.module);
    m_controller = new PartyPaymentListController(
        m_session.repository<PartyPaymentRepository>(m_wording.basePath), m_session.auth(), this);
    m_accounts = new PaymentAccountChoices(m_session.repository<AccountRepository>(), m_session.auth(), this);

    QList<QWidget *> actions;
    if (canManage) {
        QPushButton *add = ListPage::action(m_wording.addLabel, QStringLiteral("add"),
                                            QStringLiteral("newPaymentButton"), ListPage::ActionStyle::Filled);
        connect(add, &QPushButton::clicked, this, [this] { (void)showRecordDialog(); });
        actions = {add};
    }
    m_page = new ListPage(*m_controller,
                          {.title = m_wording.title,
                           .actions = actions,
                           .listName = QStringLiteral("paymentRows"),
                           .errorName = QStringLiteral("paymentsError"),
                           .loadingName = QStringLiteral("paymentsLoading"),
                           .emptyName = QStringLiteral("paymentsEmpty"),
                           .empty = {.icon = m_wording.emptyIcon,
                                     .iconSize = 48,
                                     .title = QStringLiteral("No payments recorded yet"),
                                     .body = m_wording.emptyMessage}},
                          this);
    m_page->setWidgetRows([this](int row) {
        return paymentRow(m_controller->items().at(row), m_wording.noNoteSubtitle, AppTheme::current());
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);

    connect(m_controller, &PartyPaymentListController::changed, this, &PartyPaymentsScreen::refresh);
    // The dialog's money accounts load with the payments.
    connect(m_page, &ListPage::firstShown, m_accounts, [this] { (void)m_accounts->load(); });
    refresh();
}

void PartyPaymentsScreen::refresh()
{
    m_page->setSubtitle(ListPage::countText(m_controller->total(), QStringLiteral("payment")));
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
