/*
 * Collects a type, an amount and an optional note, and posts them as one movement on a single
 * account. The constructor fills the form area supplied by FormDialog, and save() checks the
 * fields, sends the request and reports whether it was stored. Because save() is a coroutine, the
 * dialog or the controller may be destroyed while it waits, so it works from local copies and
 * guarded pointers after that point.
 */
#include "features/accounts/manual_entry_dialog.h"

#include "core/accounts/account_controller.h"
#include "ui/widgets/label_factory.h"
#include "core/common/input_limits.h"
#include "core/common/number_format.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/app_text_field.h"
#include "features/accounts/account_screen_support.h"
#include "platform/ui/navigator.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The dialog is 420 wide with its margins.
constexpr int entryFieldsWidth = 372;

} // namespace

QList<std::pair<ManualTransactionType, QString>> ManualEntryDialog::typeLabels()
{
    return {
        {ManualTransactionType::capitalIn, QStringLiteral("Capital in")},
        {ManualTransactionType::withdrawal, QStringLiteral("Withdrawal")},
        {ManualTransactionType::expense, QStringLiteral("Expense")},
    };
}

// The base class is initialised before the members, so account.name is read for the title before
// account is moved into m_account.
ManualEntryDialog::ManualEntryDialog(const AppTheme &theme, Account account, AccountController *controller,
                                     QWidget *parent)
    : FormDialog({.title = QStringLiteral("New entry — ") + account.name,
                  .name = QStringLiteral("manualEntryDialog"),
                  .titleName = QStringLiteral("dialogTitle"),
                  .errorName = QStringLiteral("dialogError"),
                  .titleRole = AppTheme::HeadlineSmall,
                  .fieldsWidth = entryFieldsWidth,
                  .scrolls = false},
                 parent)
    , m_account(std::move(account))
    , m_controller(controller)
{
    QWidget *form = fieldArea();
    QVBoxLayout *column = fields();
    column->setSpacing(4);
    column->addWidget(
        createLabel(QStringLiteral("Type"), theme, {.role = AppTheme::BodySmall, .color = TextColor::Muted}, form));
    m_type = new QComboBox(form);
    m_type->setObjectName(QStringLiteral("entryTypeField"));
    m_type->setAccessibleName(QStringLiteral("Type"));
    // The enum value travels as item data and save() reads it back from there, so labels can be
    // reordered or reworded without changing what is posted.
    for (const auto &[type, label] : typeLabels())
        m_type->addItem(label, int(type));
    column->addWidget(m_type);
    column->addSpacing(12);

    m_amount = new AppTextField(theme, QStringLiteral("Amount"), form);
    m_amount->setObjectName(QStringLiteral("amountField"));
    // Field and inner line edit share a name, so a lookup by name must also give the type it
    // wants.
    m_amount->lineEdit()->setObjectName(QStringLiteral("amountField"));
    // This hint guides on-screen keyboards and does not restrict typing; save() still has to check
    // the text.
    m_amount->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_note = new AppTextField(theme, QStringLiteral("Note (optional)"), form);
    m_note->setObjectName(QStringLiteral("noteField"));
    m_note->lineEdit()->setObjectName(QStringLiteral("noteField"));
    column->addWidget(m_amount);
    column->addWidget(m_note);
    // Typing starts at the amount although the type stands above it. The dialog is not visible
    // yet, so the focus takes effect once it is shown.
    m_amount->lineEdit()->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<bool> ManualEntryDialog::save()
{
    // Both fields are checked before returning, so two mistakes show together, and a field that is
    // now valid has its old error cleared.
    const std::optional<QString> amountError = amountCheckError(m_amount->text());
    m_amount->setErrorText(amountError.value_or(QString()));
    const std::optional<QString> noteError =
        InputLimits::textProblem(m_note->text().trimmed(), InputLimits::TextKind::note);
    m_note->setErrorText(noteError.value_or(QString()));
    if (amountError || noteError || !m_controller)
        co_return false;
    QPointer<ManualEntryDialog> guard(this);
    QPointer<AccountController> controller = m_controller;
    const auto type = ManualTransactionType(m_type->currentData().toInt());
    // Relies on amountCheckError having refused text that parseDecimal cannot read, as the result
    // is dereferenced unchecked.
    const double amount = *parseDecimal(m_amount->text().trimmed());
    const QString note = m_note->text().trimmed();
    // Composed before the wait, while the fields can still be read: an expense of 500 on an
    // account named Cash gives "Expense of ₹500.00 recorded in Cash."
    setSavedMessage(m_type->currentText() + QStringLiteral(" of ") + formatMoney(amount) + QStringLiteral(" recorded in ")
                    + m_account.name + QLatin1Char('.'));
    const bool saved =
        co_await controller->createManualTransaction(m_account.id, type, amount, note, m_entryKey.forAttempt());
    // The dialog may have been closed during the request, so guard is tested before any member is
    // touched; the controller is tested separately because it can go first.
    if (guard && !saved)
        showError(controller ? controller->error().value_or(QString()) : QString());
    co_return saved;
}

QCoro::Task<> showManualEntryDialog(const QWidget *context, Account account, AccountController *controller)
{
    auto *dialog = new ManualEntryDialog(AppTheme::current(), std::move(account), controller);
    const DialogOptions options;
    co_await showAppDialog(context, dialog, options);
}

#include "moc_manual_entry_dialog.cpp"
