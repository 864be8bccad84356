/*
 * Form for adding a money account or editing an existing one. The constructor creates only the
 * fields that suit the type and mode, and the other methods test those pointers for null to learn
 * which form they have. Saving runs validate, then input, then the controller; a failed save
 * leaves its message in the dialog. After an edit conflict, the stored account can be loaded into
 * the form through the handler passed to showSaveFailure.
 */
#include "features/accounts/account_form_dialog.h"

#include "core/accounts/account_controller.h"
#include "core/api/api_exception.h"
#include "core/common/input_limits.h"
#include "core/common/number_format.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/app_text_field.h"
#include "platform/ui/navigator.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace {

constexpr int dialogWidth = 420;

// Any type other than the two tested reads as cash, including one the client does not know.
QString typeNoun(const QString &accountType)
{
    if (accountType == QLatin1String("BANK"))
        return QStringLiteral("bank account");
    if (accountType == QLatin1String("CHEQUE"))
        return QStringLiteral("cheque account");
    return QStringLiteral("cash account");
}

AppTextField *field(const AppTheme &theme, const QString &label, const QString &name, QWidget *parent)
{
    auto *f = new AppTextField(theme, label, parent);
    // The wrapper and its inner line edit share the name, so a lookup by type and name finds
    // either one.
    f->setObjectName(name);
    f->lineEdit()->setObjectName(name);
    return f;
}

} // namespace

// The base class is initialised before the members, so the title still reads accountType and
// editing before they are moved from. The fields are 372 wide, 48 less than the dialog width of
// 420.
AccountFormDialog::AccountFormDialog(const AppTheme &theme, AccountController *controller, QString accountType,
                                     std::optional<Account> editing, QWidget *parent)
    : FormDialog({.title = (editing ? QStringLiteral("Edit ") : QStringLiteral("Add ")) + typeNoun(accountType),
                  .name = QStringLiteral("accountFormDialog"),
                  .titleName = QStringLiteral("dialogTitle"),
                  .errorName = QStringLiteral("dialogError"),
                  .titleRole = AppTheme::HeadlineSmall,
                  .fieldsWidth = dialogWidth - 48},
                 parent)
    , m_controller(controller)
    , m_accountType(std::move(accountType))
    , m_editing(std::move(editing))
{
    QWidget *form = fieldArea();
    QVBoxLayout *layout = fields();
    layout->setSpacing(4);
    m_name = field(theme, QStringLiteral("Account name"), QStringLiteral("accountNameField"), form);
    layout->addWidget(m_name);
    // m_accountType is used because the parameter has been moved from. The four bank fields are
    // created together, so a non-null m_bankName stands for all of them below.
    if (m_accountType == QLatin1String("BANK")) {
        m_bankName = field(theme, QStringLiteral("Bank name"), QStringLiteral("bankNameField"), form);
        m_holder = field(theme, QStringLiteral("Account holder name (optional)"), QStringLiteral("holderField"), form);
        m_ifsc = field(theme, QStringLiteral("IFSC (optional)"), QStringLiteral("ifscField"), form);
        m_ifsc->lineEdit()->setInputMethodHints(Qt::ImhPreferUppercase);
        m_branch = field(theme, QStringLiteral("Branch (optional)"), QStringLiteral("branchField"), form);
        for (AppTextField *f : {m_bankName, m_holder, m_ifsc, m_branch})
            layout->addWidget(f);
    }
    // The opening balance is asked for only when adding; in an edit m_openingBalance stays null
    // and nothing is sent for it.
    if (m_editing) {
        fillFromEditing();
    } else {
        m_openingBalance = field(theme, QStringLiteral("Opening balance (optional)"),
                                 QStringLiteral("openingBalanceField"), form);
        m_openingBalance->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        layout->addWidget(m_openingBalance);
    }
}

// Runs at construction and again when a conflict brings newer data, so it overwrites whatever the
// fields hold.
void AccountFormDialog::fillFromEditing()
{
    const Account &account = *m_editing;
    m_name->setText(account.name);
    if (!m_bankName)
        return;
    m_bankName->setText(account.bankName.value_or(QString()));
    m_holder->setText(account.accountHolderName.value_or(QString()));
    m_ifsc->setText(account.ifsc.value_or(QString()));
    m_branch->setText(account.branch.value_or(QString()));
}

// Does not stop at the first problem: each check sets or clears its own field's message, so all
// errors show together. valid can only go from true to false.
bool AccountFormDialog::validate()
{
    bool valid = true;
    const auto require = [&valid](AppTextField *f, const QString &message) {
        const bool empty = f->text().trimmed().isEmpty();
        f->setErrorText(empty ? message : QString());
        valid = valid && !empty;
    };
    require(m_name, QStringLiteral("Enter a name"));
    if (m_bankName)
        require(m_bankName, QStringLiteral("Enter the bank name"));
    // Past the checks above, what is left of a name is its length.
    if (m_holder)
        m_holder->setErrorText(QString());
    // Null fields belong to another account type. Blank ones are skipped so that the "Enter a
    // name" messages survive, which is also why the optional holder had to be cleared before the
    // loop.
    for (AppTextField *f : {m_name, m_bankName, m_holder}) {
        if (!f || f->text().trimmed().isEmpty())
            continue;
        const std::optional<QString> problem = InputLimits::textProblem(f->text().trimmed(), InputLimits::TextKind::name);
        f->setErrorText(problem.value_or(QString()));
        valid = valid && !problem;
    }
    if (m_openingBalance) {
        const QString text = m_openingBalance->text().trimmed();
        // Blank text is allowed and ends with no error. Text that does not parse is reported as no
        // number, -5 as negative, and only an amount of zero or more goes on to the limit check.
        const std::optional<double> amount = parseDecimal(text);
        QString error;
        if (!text.isEmpty() && !amount)
            error = QStringLiteral("Enter a valid number");
        else if (amount && *amount < 0)
            error = QStringLiteral("Opening balance cannot be negative");
        else if (amount)
            error = InputLimits::numberProblem(*amount, InputLimits::NumberKind::balance).value_or(QString());
        // Set even when empty, which removes the message of an earlier attempt.
        m_openingBalance->setErrorText(error);
        valid = valid && error.isEmpty();
    }
    return valid;
}

// Expects validate() to have passed. Texts are trimmed just as they were for the checks, and a
// bank field left blank goes in as empty text.
AccountInput AccountFormDialog::input() const
{
    AccountInput input;
    input.name = m_name->text().trimmed();
    input.type = m_accountType;
    if (m_bankName) {
        input.bankName = m_bankName->text().trimmed();
        input.accountHolderName = m_holder->text().trimmed();
        input.ifsc = m_ifsc->text().trimmed();
        input.branch = m_branch->text().trimmed();
    }
    // A blank balance does not parse, so openingBalance is left without an amount.
    if (m_openingBalance)
        input.openingBalance = parseDecimal(m_openingBalance->text().trimmed());
    return input;
}

QCoro::Task<bool> AccountFormDialog::save()
{
    // validate() comes first, so field errors appear even when the controller is gone.
    if (!validate() || !m_controller)
        co_return false;
    // The dialog or the controller may be destroyed while the request runs. Both pointers live in
    // the coroutine and turn null then, so after the co_await nothing may be touched without
    // testing them.
    QPointer<AccountFormDialog> guard(this);
    QPointer<AccountController> controller = m_controller;
    const AccountInput body = input();
    QString noun = typeNoun(m_accountType);
    // Only the first letter is raised: "bank account" with the name Savings gives "Bank account
    // saved: Savings." after an edit.
    noun[0] = noun[0].toUpper();
    setSavedMessage(noun + (m_editing ? QStringLiteral(" saved: ") : QStringLiteral(" added: ")) + body.name
                    + QLatin1Char('.'));
    // An edit sends the version it started from, which lets a change made meanwhile be noticed. A
    // create sends a key from m_createKey instead.
    const bool saved = m_editing ? co_await controller->updateAccount(m_editing->id, body, m_editing->version)
                                 : co_await controller->createAccount(body, m_createKey.forAttempt());
    // A closed dialog has nowhere to show the failure, so it is skipped. If the controller is gone
    // or holds no error, the generic message stands in.
    if (guard && !saved)
        showSaveFailure(controller ? controller->error().value_or(ApiException::genericMessage())
                                   : ApiException::genericMessage(),
                        controller ? controller->staleEditCurrent() : std::nullopt, [this](const Json &current) {
                            // Taking over the whole current account also replaces the version, so
                            // the next save is based on the newer state.
                            m_editing = Account::fromJson(current);
                            fillFromEditing();
                        });
    // Reads only a local, so it is valid even if the dialog no longer exists.
    co_return saved;
}

// Finishes when the dialog closes. The dialog's answer is dropped, so callers do not learn from
// this task whether anything was saved.
QCoro::Task<> showAccountFormDialog(const QWidget *context, AccountController *controller, QString accountType,
                                    std::optional<Account> editing)
{
    auto *dialog = new AccountFormDialog(AppTheme::current(), controller, std::move(accountType), std::move(editing));
    const DialogOptions options;
    co_await showAppDialog(context, dialog, options);
}

#include "moc_account_form_dialog.cpp"
