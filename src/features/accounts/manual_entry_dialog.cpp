#include "features/accounts/manual_entry_dialog.h"

#include "core/accounts/account_controller.h"
#include "ui/widgets/label_factory.h"
#include "core/common/input_limits.h"
#include "core/common/number_format.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/app_text_field.h"
#include "ui/widgets/busy_button.h"
#include "ui/widgets/submit_guard.h"
#include "features/accounts/account_screen_support.h"
#include "platform/ui/navigator.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

constexpr int entryDialogWidth = 420;

} // namespace

QList<std::pair<ManualTransactionType, QString>> ManualEntryDialog::typeLabels()
{
    return {
        {ManualTransactionType::capitalIn, QStringLiteral("Capital in")},
        {ManualTransactionType::withdrawal, QStringLiteral("Withdrawal")},
        {ManualTransactionType::expense, QStringLiteral("Expense")},
    };
}

ManualEntryDialog::ManualEntryDialog(const AppTheme &theme, Account account, AccountController *controller,
                                     QWidget *parent)
    : QWidget(parent)
    , m_account(std::move(account))
    , m_controller(controller)
{
    setObjectName(QStringLiteral("manualEntryDialog"));
    setMinimumWidth(entryDialogWidth);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(4);
    auto *title = createLabel(QStringLiteral("New entry — ") + m_account.name, theme,
                              {.role = AppTheme::HeadlineSmall, .proportionalFigures = true}, this);
    title->setObjectName(QStringLiteral("dialogTitle"));
    layout->addWidget(title);
    layout->addSpacing(12);

    layout->addWidget(createLabel(QStringLiteral("Type"), theme, {.role = AppTheme::BodySmall, .color = TextColor::Muted},
                                  this));
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("entryTypeField"));
    m_type->setAccessibleName(QStringLiteral("Type"));
    for (const auto &[type, label] : typeLabels())
        m_type->addItem(label, int(type));
    layout->addWidget(m_type);
    layout->addSpacing(12);

    m_amount = new AppTextField(theme, QStringLiteral("Amount"), this);
    m_amount->setObjectName(QStringLiteral("amountField"));
    m_amount->lineEdit()->setObjectName(QStringLiteral("amountField"));
    m_amount->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_note = new AppTextField(theme, QStringLiteral("Note (optional)"), this);
    m_note->setObjectName(QStringLiteral("noteField"));
    m_note->lineEdit()->setObjectName(QStringLiteral("noteField"));
    layout->addWidget(m_amount);
    layout->addWidget(m_note);

    m_error = createLabel(QString(), theme, {.role = AppTheme::BodyMedium, .color = TextColor::Error}, this);
    m_error->setObjectName(QStringLiteral("dialogError"));
    m_error->hide();
    layout->addWidget(m_error);
    layout->addSpacing(12);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setProperty("variant", QStringLiteral("text"));
    connect(m_cancel, &QPushButton::clicked, this, [this] { Navigator::popRoute(this); });
    m_save = new BusyButton(QStringLiteral("Save"), Qt::white, this);
    m_save->setObjectName(QStringLiteral("saveButton"));
    connect(m_save, &QPushButton::clicked, this, &ManualEntryDialog::submit);
    connect(m_amount->lineEdit(), &QLineEdit::returnPressed, this, &ManualEntryDialog::submit);
    connect(m_note->lineEdit(), &QLineEdit::returnPressed, this, &ManualEntryDialog::submit);
    actions->addWidget(m_cancel);
    actions->addWidget(m_save);
    layout->addLayout(actions);
    m_guard = new SubmitGuard(this, {m_save});
    m_amount->lineEdit()->setFocus(Qt::OtherFocusReason);
}

void ManualEntryDialog::submit()
{
    const SubmitGuard::Action action = [this] { return save(); };
    (void)m_guard->run(action);
}

QCoro::Task<> ManualEntryDialog::save()
{
    const std::optional<QString> amountError = amountCheckError(m_amount->text());
    m_amount->setErrorText(amountError.value_or(QString()));
    const std::optional<QString> noteError =
        InputLimits::textProblem(m_note->text().trimmed(), InputLimits::TextKind::note);
    m_note->setErrorText(noteError.value_or(QString()));
    if (amountError || noteError || !m_controller)
        co_return;
    QPointer<ManualEntryDialog> guard(this);
    m_cancel->setEnabled(false);
    const auto type = ManualTransactionType(m_type->currentData().toInt());
    const double amount = *parseDecimal(m_amount->text().trimmed());
    const QString note = m_note->text().trimmed();
    const bool saved = co_await m_controller->createManualTransaction(m_account.id, type, amount, note);
    if (!guard)
        co_return;
    m_cancel->setEnabled(true);
    if (saved) {
        Navigator::popRoute(this);
        co_return;
    }
    const std::optional<QString> error = m_controller ? m_controller->error() : std::nullopt;
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
}

QCoro::Task<> showManualEntryDialog(const QWidget *context, Account account, AccountController *controller)
{
    auto *dialog = new ManualEntryDialog(AppTheme::current(), std::move(account), controller);
    const DialogOptions options;
    co_await showAppDialog(context, dialog, options);
}

#include "moc_manual_entry_dialog.cpp"
