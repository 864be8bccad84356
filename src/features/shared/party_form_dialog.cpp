#include "features/shared/party_form_dialog.h"

#include "core/api/api_exception.h"
#include "core/common/gstin_check.h"
#include "core/common/input_limits.h"
#include "core/parties/party_controller.h"
#include "ui/widgets/app_text_field.h"
#include "platform/ui/navigator.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace {

AppTextField *field(const QString &label, const QString &name, const AppTheme &theme, QWidget *parent)
{
    auto *f = new AppTextField(theme, label, parent);
    f->setObjectName(name);
    f->lineEdit()->setObjectName(name);
    return f;
}

std::optional<QString> trimmedText(const AppTextField *field)
{
    const QString text = field->text().trimmed();
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

std::optional<QString> gstinText(const AppTextField *field)
{
    const QString text = GstinCheck::normalised(field->text());
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

} // namespace

PartyFormDialog::PartyFormDialog(PartyController &controller, QString noun, std::optional<Party> editing,
                                 QWidget *parent)
    : FormDialog({.title = (editing ? QStringLiteral("Edit ") : QStringLiteral("Add ")) + noun,
                  .name = noun + QStringLiteral("FormDialog"),
                  .errorName = noun + QStringLiteral("FormError")},
                 parent)
    , m_controller(&controller)
    , m_noun(noun)
    , m_editing(std::move(editing))
{
    const AppTheme &theme = AppTheme::current();
    QWidget *form = fieldArea();
    // Each field reserves its helper line, which stands for most of the space between fields.
    fields()->setSpacing(4);
    m_name = field(QStringLiteral("Name"), QStringLiteral("nameField"), theme, form);
    m_phone = field(QStringLiteral("Phone (optional)"), QStringLiteral("phoneField"), theme, form);
    m_phone->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_email = field(QStringLiteral("Email (optional)"), QStringLiteral("emailField"), theme, form);
    m_email->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_address = field(QStringLiteral("Address (optional)"), QStringLiteral("addressField"), theme, form);
    m_gstin = field(QStringLiteral("GSTIN (optional)"), QStringLiteral("gstinField"), theme, form);
    m_gstin->lineEdit()->setInputMethodHints(Qt::ImhUppercaseOnly);
    for (AppTextField *f : {m_name, m_phone, m_email, m_address, m_gstin})
        fields()->addWidget(f);
    fill(m_editing ? &*m_editing : nullptr);
    m_name->lineEdit()->setFocus(Qt::OtherFocusReason);
}

void PartyFormDialog::fill(const Party *party)
{
    m_name->setText(party ? party->name : QString());
    m_phone->setText(party ? party->phone.value_or(QString()) : QString());
    m_email->setText(party ? party->email.value_or(QString()) : QString());
    m_address->setText(party ? party->address.value_or(QString()) : QString());
    m_gstin->setText(party ? party->gstin.value_or(QString()) : QString());
}

PartyInput PartyFormDialog::input() const
{
    return PartyInput{m_name->text().trimmed(), trimmedText(m_phone), trimmedText(m_email), gstinText(m_gstin),
                         trimmedText(m_address)};
}

QCoro::Task<bool> PartyFormDialog::save()
{
    const QString name = m_name->text().trimmed();
    const std::optional<QString> nameProblem = name.isEmpty()
        ? std::optional<QString>(QStringLiteral("Enter a name"))
        : InputLimits::textProblem(name, InputLimits::TextKind::name);
    m_name->setErrorText(nameProblem.value_or(QString()));
    const std::optional<QString> gstinProblem = GstinCheck::fieldProblem(m_gstin->text());
    m_gstin->setErrorText(gstinProblem.value_or(QString()));
    if (nameProblem || gstinProblem || !m_controller)
        co_return false;
    QPointer<PartyFormDialog> guard(this);
    QPointer<PartyController> controller = m_controller;
    const PartyInput body = input();
    QString noun = m_noun;
    noun[0] = noun[0].toUpper();
    setSavedMessage(noun + (m_editing ? QStringLiteral(" saved: ") : QStringLiteral(" added: ")) + body.name
                    + QLatin1Char('.'));
    const bool saved = m_editing ? co_await controller->updateParty(m_editing->id, body, m_editing->version)
                                 : co_await controller->createParty(body, m_createKey.forAttempt());
    if (guard && !saved)
        showSaveFailure(controller ? controller->error().value_or(ApiException::genericMessage())
                                   : ApiException::genericMessage(),
                        controller ? controller->staleEditCurrent() : std::nullopt, [this](const Json &current) {
                            m_editing = Party::fromJson(current);
                            fill(&*m_editing);
                        });
    co_return saved;
}

QCoro::Task<> showPartyFormDialog(const QWidget *context, PartyController &controller, QString noun,
                                  std::optional<Party> editing)
{
    auto *dialog = new PartyFormDialog(controller, std::move(noun), std::move(editing));
    const DialogOptions options;
    co_await showAppDialog(context, dialog, options);
}

#include "moc_party_form_dialog.cpp"
