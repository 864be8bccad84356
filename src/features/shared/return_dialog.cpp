#include "features/shared/return_dialog.h"

#include "core/auth/auth_controller.h"
#include "ui/widgets/label_factory.h"
#include "core/common/input_limits.h"
#include "core/common/number_format.h"
#include "core/common/user_error_text.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/alert_label.h"
#include "ui/widgets/app_text_field.h"
#include "ui/widgets/busy_button.h"
#include "ui/widgets/row_names.h"
#include "ui/widgets/submit_guard.h"
#include "platform/ui/announce_anew.h"
#include "ui/widgets/unsaved_input_guard.h"
#include "platform/ui/navigator.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int returnContentWidth = 420;
constexpr int returnQuantityWidth = 80;
const QString accountMethod = QStringLiteral("ACCOUNT");

// Why a typed return quantity may not be sent; blank and 0 stand for none returned.
std::optional<QString> returnQuantityProblem(const QString &text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<double> quantity = parseDecimal(text.trimmed());
    if (!quantity)
        return QStringLiteral("Enter a number.");
    if (*quantity == 0)
        return std::nullopt;
    return InputLimits::numberProblem(*quantity, InputLimits::NumberKind::quantity);
}

// What a refund to an account can give back of a document on which paid was paid.
QString refundLimitText(double paid, const QString &document)
{
    if (shownMoneySign(paid) <= 0)
        return QStringLiteral("Nothing was paid on this ") + document +
               QStringLiteral(", so nothing goes back to the account: the return comes off what it still owes.");
    return QStringLiteral("At most ") + formatMoney(paid) + QStringLiteral(" (what was paid on this ") + document +
           QStringLiteral(") goes back to the account; the rest comes off what it still owes.");
}

// How a note settles against what the document still owes.
QString noteEffectText(double due, const QString &document, const QString &credit)
{
    if (shownMoneySign(due) <= 0)
        return QStringLiteral("Nothing is due on this ") + document + QStringLiteral(", so all of it becomes ") + credit +
               QStringLiteral(".");
    return QStringLiteral("Up to ") + formatMoney(due) + QStringLiteral(" (what this ") + document +
           QStringLiteral(" still owes) comes off its due first; only the rest becomes ") + credit + QStringLiteral(".");
}

} // namespace

std::optional<QString> noteSettlementText(const QString &note, double amount, double offDue,
                                          const QString &documentWord, const QString &credit)
{
    if (shownMoneySign(offDue) <= 0)
        return std::nullopt;
    QString text = note + QStringLiteral(" of ") + formatMoney(amount) + QStringLiteral(": ") + formatMoney(offDue) +
                   QStringLiteral(" came off the ") + documentWord + QStringLiteral("'s due");
    const double rest = amount - offDue;
    if (shownMoneySign(rest) > 0)
        return text + QStringLiteral(", ") + formatMoney(rest) + QStringLiteral(" is ") + credit + QStringLiteral(".");
    return text + QStringLiteral(".");
}

ReturnDialog::ReturnDialog(ReturnDialogTexts texts, QList<ReturnableLine> lines, QList<Account> accounts,
                           bool accountsFailed, ReturnDocumentMoney money, bool canManage, AuthController &auth,
                           QWidget *parent)
    : QWidget(parent)
    , m_texts(std::move(texts))
    , m_lines(std::move(lines))
    , m_auth(&auth)
    , m_canManage(canManage)
{
    const AppTheme &theme = AppTheme::current();
    setFixedWidth(returnContentWidth + 48);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 16);
    outer->setSpacing(12);
    QLabel *heading = createLabel(m_texts.title, theme, {.role = AppTheme::TitleLarge}, this);
    heading->setObjectName(QStringLiteral("dialogTitle"));
    outer->addWidget(heading);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    if (!money.taxNotice.isEmpty()) {
        QLabel *notice = createLabel(money.taxNotice, theme, {.role = AppTheme::BodySmall, .color = TextColor::Danger},
                                     content);
        notice->setObjectName(QStringLiteral("returnTaxNotice"));
        notice->setWordWrap(true);
        column->addWidget(notice);
    }
    column->addWidget(createLabel(QStringLiteral("Enter the quantity to return for each item (leave blank for none)."),
                                  theme, {.role = AppTheme::BodySmall, .color = TextColor::Muted}, content));
    for (const ReturnableLine &line : std::as_const(m_lines)) {
        auto *row = new QHBoxLayout;
        row->addWidget(createLabel(line.productName + QStringLiteral(" (") + m_texts.heldWord + QStringLiteral(" ") +
                                       formatShortestDecimal(line.quantity) + QStringLiteral(")"),
                                   theme, {.role = AppTheme::BodyMedium}, content),
                       1);
        auto *quantity = new QLineEdit(content);
        quantity->setObjectName(QStringLiteral("returnQuantity:") + line.id);
        quantity->setPlaceholderText(QStringLiteral("Qty"));
        // The field shows only "Qty": the name says what it is for and how much there is to return.
        quantity->setAccessibleName(nameInRow(QStringLiteral("Quantity to return"), line.productName)
                                    + QStringLiteral(", of ") + formatShortestDecimal(line.quantity)
                                    + QStringLiteral(" ") + m_texts.heldWord);
        quantity->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        quantity->setFixedWidth(returnQuantityWidth);
        row->addWidget(quantity);
        m_quantities << quantity;
        column->addLayout(row);
        QLabel *problem = createLabel(QString(), theme, {.role = AppTheme::BodySmall, .color = TextColor::Error}, content);
        problem->setObjectName(QStringLiteral("returnQuantityProblem:") + line.id);
        problem->hide();
        column->addWidget(problem);
        // Shown as it is typed: what may not be sent says so under its field at once.
        connect(quantity, &QLineEdit::textChanged, problem, [quantity, problem] {
            const std::optional<QString> text = returnQuantityProblem(quantity->text());
            problem->setText(text.value_or(QString()));
            problem->setVisible(text.has_value());
            quantity->setAccessibleDescription(text.value_or(QString()));
        });
    }
    m_reason = new AppTextField(theme, QStringLiteral("Reason"), content);
    m_reason->lineEdit()->setObjectName(QStringLiteral("returnReason"));
    column->addWidget(m_reason);

    column->addWidget(createLabel(QStringLiteral("Refund method"), theme,
                                  {.role = AppTheme::LabelMedium, .color = TextColor::Muted}, content));
    m_method = new QComboBox(content);
    m_method->setObjectName(QStringLiteral("refundMethod"));
    m_method->setAccessibleName(QStringLiteral("Refund method"));
    m_method->addItem(m_texts.accountChoice, accountMethod);
    m_method->addItem(m_texts.noteChoice, m_texts.noteMethod);
    if (shownMoneySign(money.paid) <= 0 && money.noteRefused.isEmpty() && money.noteLimit.isEmpty())
        m_method->setCurrentIndex(1);
    connect(m_method, &QComboBox::activated, this, &ReturnDialog::refresh);
    column->addWidget(m_method);

    m_accountBox = new QWidget(content);
    auto *accountColumn = new QVBoxLayout(m_accountBox);
    accountColumn->setContentsMargins(0, 0, 0, 0);
    accountColumn->addWidget(createLabel(QStringLiteral("Account"), theme,
                                         {.role = AppTheme::LabelMedium, .color = TextColor::Muted}, m_accountBox));
    m_account = new QComboBox(m_accountBox);
    m_account->setObjectName(QStringLiteral("refundAccount"));
    m_account->setAccessibleName(QStringLiteral("Account"));
    for (const Account &account : std::as_const(accounts))
        m_account->addItem(account.name, account.id);
    accountColumn->addWidget(m_account);
    m_refundLimit = createLabel(refundLimitText(money.paid, m_texts.documentWord), theme,
                                {.role = AppTheme::BodySmall, .color = TextColor::Muted}, m_accountBox);
    m_refundLimit->setObjectName(QStringLiteral("refundLimit"));
    m_refundLimit->setWordWrap(true);
    // Heard with the choice it limits.
    m_account->setAccessibleDescription(m_refundLimit->text());
    accountColumn->addWidget(m_refundLimit);
    QLabel *accountsError = createLabel(QStringLiteral("Could not load the accounts."), theme,
                                        {.role = AppTheme::BodySmall, .color = TextColor::Error}, m_accountBox);
    accountsError->setObjectName(QStringLiteral("accountsError"));
    accountsError->setVisible(accountsFailed);
    accountColumn->addWidget(accountsError);
    column->addWidget(m_accountBox);
    m_noteRefused = money.noteRefused;
    if (!m_noteRefused.isEmpty()) {
        // A refusal is heard in its own words as the note is chosen, wherever the focus is.
        auto *refusal = new AlertLabel(theme, AppTheme::BodySmall, content);
        refusal->setMessage(m_noteRefused);
        m_noteEffect = refusal;
    } else {
        m_noteEffect = createLabel(money.noteLimit.isEmpty()
                                       ? noteEffectText(money.due, m_texts.documentWord, m_texts.noteCredit)
                                       : money.noteLimit,
                                   theme, {.role = AppTheme::BodySmall, .color = TextColor::Muted}, content);
    }
    m_noteEffect->setObjectName(QStringLiteral("noteEffect"));
    m_noteEffect->setWordWrap(true);
    column->addWidget(m_noteEffect);

    // Heard in their own words as they appear, wherever the focus is.
    m_returnsError = new AlertLabel(theme, AppTheme::BodySmall, content);
    m_returnsError->setObjectName(QStringLiteral("earlierReturnsError"));
    column->addWidget(m_returnsError);
    m_message = new AlertLabel(theme, AppTheme::BodyMedium, content);
    m_message->setObjectName(QStringLiteral("returnMessage"));
    column->addWidget(m_message);
    m_returnRefused = money.returnRefused;
    if (!m_returnRefused.isEmpty())
        showMessage(m_returnRefused);
    column->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setProperty("variant", QStringLiteral("text"));
    connect(cancel, &QPushButton::clicked, this, [this] { Navigator::popRoute(this); });
    m_submit = new BusyButton(m_texts.submit, theme.colors().onPrimary, this);
    m_submit->setDefault(true);
    m_submit->setObjectName(QStringLiteral("returnSubmitButton"));
    connect(m_submit, &QPushButton::clicked, this, &ReturnDialog::submit);
    buttons->addWidget(cancel);
    buttons->addWidget(m_submit);
    outer->addLayout(buttons);
    m_guard = new SubmitGuard(this, {m_submit});
    new UnsavedInputGuard(this);
    refresh();
}

AuthController &ReturnDialog::auth() const
{
    if (!m_auth)
        throw StateError(QStringLiteral("authorizedRequest called while not authenticated."));
    return *m_auth;
}

void ReturnDialog::startLoadingEarlierReturns()
{
    (void)loadEarlierReturns();
}

QCoro::Task<> ReturnDialog::loadEarlierReturns()
{
    QPointer<ReturnDialog> guard(this);
    try {
        QHash<QString, double> returned = co_await loadReturnedBefore();
        if (!guard)
            co_return;
        m_returnedBefore = std::move(returned);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!guard)
            co_return;
        const QString text = userErrorText(failure, m_texts.earlierFailed);
        // Without them each line is bounded by what the document holds alone.
        m_returnedBefore.clear();
        m_returnsError->setMessage(text);
    }
    m_loadingReturns = false;
    refresh();
}

void ReturnDialog::refresh()
{
    m_accountBox->setVisible(m_method->currentData().toString() == accountMethod);
    const bool note = m_method->currentData().toString() == m_texts.noteMethod;
    m_noteEffect->setVisible(note);
    // What the note does is heard with the choice of it (a refusal is heard as an alert of its
    // own); set only when it changes, as a screen reader hears every setting.
    const QString description = note && m_noteRefused.isEmpty() ? m_noteEffect->text() : QString();
    if (m_method->accessibleDescription() != description)
        m_method->setAccessibleDescription(description);
    m_submit->setAllowed(m_canManage && !m_loadingReturns && m_returnRefused.isEmpty());
}

void ReturnDialog::showMessage(const QString &text)
{
    m_message->setMessage(text);
}

void ReturnDialog::submit()
{
    if (!m_canManage || m_loadingReturns || !m_returnRefused.isEmpty())
        return;
    const SubmitGuard::Action action = [this] { return send(); };
    (void)m_guard->run(action);
}

std::optional<ReturnChoice> ReturnDialog::checkedChoice()
{
    ReturnChoice choice;
    std::optional<QString> tooMany;
    for (int index = 0; index < m_lines.size() && index < m_quantities.size(); ++index) {
        const ReturnableLine &line = m_lines.at(index);
        if (const std::optional<QString> problem = returnQuantityProblem(m_quantities.at(index)->text())) {
            showMessage(InputLimits::FieldProblem{QStringLiteral("Qty"), *problem}.textForLine(line.productName));
            m_quantities.at(index)->setFocus(Qt::OtherFocusReason);
            return std::nullopt;
        }
        const std::optional<double> quantity = parseDecimal(m_quantities.at(index)->text().trimmed());
        if (!quantity || *quantity <= 0)
            continue;
        const double left = std::max(0.0, line.quantity - m_returnedBefore.value(line.id, 0));
        if (*quantity > left && !tooMany)
            tooMany = QStringLiteral("Cannot return more than %1 of %2.").arg(formatShortestDecimal(left), line.productName);
        choice.lines.append({line.id, *quantity});
    }
    choice.reason = m_reason->text().trimmed();
    choice.refundMethod = m_method->currentData().toString();
    const QString accountId = m_account->currentData().toString();
    if (choice.lines.isEmpty())
        showMessage(QStringLiteral("Enter a quantity for at least one item."));
    else if (tooMany)
        showMessage(*tooMany);
    else if (choice.reason.isEmpty())
        showMessage(QStringLiteral("A reason is required."));
    else if (const auto problem =
                 InputLimits::textFieldProblem(QStringLiteral("Reason"), choice.reason, InputLimits::TextKind::note))
        showMessage(*problem);
    else if (choice.refundMethod == accountMethod && accountId.isEmpty())
        showMessage(m_texts.pickAccount);
    else if (choice.refundMethod == m_texts.noteMethod && !m_noteRefused.isEmpty()) {
        // Said once on screen, where the note is chosen; heard again as the refusal it is.
        showMessage(QString());
        announceAnew(m_noteEffect);
    }
    else {
        if (choice.refundMethod == accountMethod)
            choice.accountId = accountId;
        return choice;
    }
    return std::nullopt;
}

QCoro::Task<> ReturnDialog::send()
{
    QPointer<ReturnDialog> guard(this);
    std::optional<ReturnChoice> choice = checkedChoice();
    if (!choice)
        co_return;
    try {
        co_await record(std::move(*choice));
        if (guard)
            Navigator::popRoute(this);
    } catch (...) {
        if (guard)
            showMessage(userErrorText(std::current_exception(), m_texts.sendFailed));
    }
}

#include "moc_return_dialog.cpp"
