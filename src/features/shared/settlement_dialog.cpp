#include "features/shared/settlement_dialog.h"

#include "ui/widgets/label_factory.h"
#include "core/common/input_limits.h"
#include "core/common/number_format.h"
#include "core/common/user_error_text.h"
#include "ui/widgets/app_text_field.h"
#include "ui/widgets/busy_button.h"
#include "ui/widgets/submit_guard.h"
#include "platform/ui/navigator.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int dialogWidth = 380;

} // namespace

SettlementDialog::SettlementDialog(const Texts &texts, std::optional<double> due, QWidget *parent)
    : QWidget(parent)
{
    const AppTheme &theme = AppTheme::current();
    setObjectName(texts.name);
    setFixedWidth(dialogWidth);
    auto *column = new QVBoxLayout(this);
    // The dialog card has no padding of its own: the title and fields keep off its edges here.
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(8); // the message stands 8 below the fields; the rest 16 apart
    QLabel *title = createLabel(texts.title, theme, {.role = AppTheme::TitleLarge}, this);
    title->setObjectName(QStringLiteral("dialogTitle"));
    column->addWidget(title);
    column->addSpacing(8);

    m_fields = new QVBoxLayout;
    m_fields->setSpacing(16);
    if (due) {
        QLabel *dueText = createLabel(QStringLiteral("Outstanding due: ₹") + formatDecimal(*due, 2), theme,
                                      {.role = AppTheme::BodyMedium}, this);
        dueText->setObjectName(QStringLiteral("outstandingDue"));
        m_fields->addWidget(dueText);
    }
    auto *choiceBlock = new QVBoxLayout;
    choiceBlock->setSpacing(4);
    choiceBlock->addWidget(createLabel(texts.choiceLabel, theme,
                                       {.role = AppTheme::LabelMedium, .color = TextColor::Muted}, this));
    m_choice = new QComboBox(this);
    m_choice->setObjectName(QStringLiteral("settlementChoice"));
    m_choice->setAccessibleName(texts.choiceLabel);
    choiceBlock->addWidget(m_choice);
    m_fields->addLayout(choiceBlock);
    m_amount = new AppTextField(theme, texts.amountLabel, this);
    m_amount->lineEdit()->setObjectName(QStringLiteral("settlementAmount"));
    m_amount->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(m_amount->lineEdit(), &QLineEdit::returnPressed, this, &SettlementDialog::submit);
    m_fields->addWidget(m_amount);
    column->addLayout(m_fields);

    m_message = createLabel(QString(), theme, {.role = AppTheme::BodyMedium, .color = TextColor::Error}, this);
    m_message->setObjectName(QStringLiteral("settlementMessage"));
    m_message->hide();
    column->addWidget(m_message);
    column->addSpacing(8);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setProperty("variant", QStringLiteral("text"));
    connect(m_cancel, &QPushButton::clicked, this, [this] { Navigator::popRoute(this); });
    m_action = new BusyButton(texts.actionText, theme.colors().onPrimary, this);
    m_action->setObjectName(QStringLiteral("settleButton"));
    connect(m_action, &QPushButton::clicked, this, &SettlementDialog::submit);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_action);
    column->addLayout(buttons);
    m_guard = new SubmitGuard(this, {m_action});
}

void SettlementDialog::submit()
{
    const SubmitGuard::Action action = [this] { return save(); };
    (void)m_guard->run(action);
}

void SettlementDialog::offerAccounts(const QList<Account> &accounts)
{
    for (const Account &account : accounts)
        m_choice->addItem(account.name, account.id);
    m_choice->setCurrentIndex(accounts.isEmpty() ? -1 : 0);
}

AppTextField *SettlementDialog::addNoteField()
{
    auto *note = new AppTextField(AppTheme::current(), QStringLiteral("Note (optional)"), this);
    note->lineEdit()->setObjectName(QStringLiteral("paymentNote"));
    m_fields->addWidget(note);
    return note;
}

bool SettlementDialog::amountWithinLimits(double amount)
{
    const std::optional<QString> problem = InputLimits::numberProblem(amount, InputLimits::NumberKind::amount);
    m_amount->setErrorText(problem.value_or(QString()));
    return !problem;
}

QString SettlementDialog::message() const
{
    return m_message->isHidden() ? QString() : m_message->text();
}

void SettlementDialog::showMessage(const QString &text)
{
    m_message->setText(text);
    m_message->show();
}

QCoro::Task<> SettlementDialog::send(QCoro::Task<> request, QString failure)
{
    QPointer<SettlementDialog> guard(this);
    m_cancel->setEnabled(false);
    std::exception_ptr error;
    try {
        co_await std::move(request);
    } catch (...) {
        error = std::current_exception();
    }
    if (!guard)
        co_return;
    m_cancel->setEnabled(true);
    if (!error) {
        Navigator::popRoute(this, QVariant(true));
        co_return;
    }
    showMessage(userErrorText(error, failure));
}

#include "moc_settlement_dialog.cpp"
