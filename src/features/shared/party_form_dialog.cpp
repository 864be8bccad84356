#include "features/shared/party_form_dialog.h"

#include "core/api/api_exception.h"
#include "core/common/input_limits.h"
#include "ui/widgets/label_factory.h"
#include "core/parties/party_controller.h"
#include "ui/widgets/app_text_field.h"
#include "ui/widgets/busy_button.h"
#include "ui/widgets/submit_guard.h"
#include "platform/ui/navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

AppTextField *field(const QString &label, const QString &name, const std::optional<QString> &value,
                    const AppTheme &theme, QWidget *parent)
{
    auto *f = new AppTextField(theme, label, parent);
    f->setObjectName(name);
    f->lineEdit()->setObjectName(name);
    f->setText(value.value_or(QString()));
    return f;
}

std::optional<QString> trimmedText(const AppTextField *field)
{
    const QString text = field->text().trimmed();
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

} // namespace

PartyFormDialog::PartyFormDialog(PartyController &controller, QString noun, std::optional<Party> editing,
                                 QWidget *parent)
    : QWidget(parent)
    , m_controller(&controller)
    , m_editing(std::move(editing))
{
    const AppTheme &theme = AppTheme::current();
    setObjectName(noun + QStringLiteral("FormDialog"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 16);
    outer->setSpacing(16);
    outer->addWidget(createLabel((m_editing ? QStringLiteral("Edit ") : QStringLiteral("Add ")) + noun, theme,
                                 {.role = AppTheme::TitleLarge}, this));

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *form = new QWidget(scroll);
    form->setFixedWidth(kContentWidth);
    auto *fields = new QVBoxLayout(form);
    fields->setContentsMargins(0, 0, 0, 0);
    // Each field reserves its helper line, which stands for most of the space between fields.
    fields->setSpacing(4);
    const Party *party = m_editing ? &*m_editing : nullptr;
    m_name = field(QStringLiteral("Name"), QStringLiteral("nameField"),
                   party ? std::optional(party->name) : std::nullopt, theme, form);
    m_phone = field(QStringLiteral("Phone (optional)"), QStringLiteral("phoneField"),
                    party ? party->phone : std::nullopt, theme, form);
    m_phone->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_email = field(QStringLiteral("Email (optional)"), QStringLiteral("emailField"),
                    party ? party->email : std::nullopt, theme, form);
    m_email->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_address = field(QStringLiteral("Address (optional)"), QStringLiteral("addressField"),
                      party ? party->address : std::nullopt, theme, form);
    m_gstin = field(QStringLiteral("GSTIN (optional)"), QStringLiteral("gstinField"),
                    party ? party->gstin : std::nullopt, theme, form);
    m_gstin->lineEdit()->setInputMethodHints(Qt::ImhUppercaseOnly);
    for (AppTextField *f : {m_name, m_phone, m_email, m_address, m_gstin}) {
        fields->addWidget(f);
        connect(f->lineEdit(), &QLineEdit::returnPressed, this, &PartyFormDialog::submit);
    }
    m_error = createLabel(QString(), theme, {.role = AppTheme::BodyMedium, .color = TextColor::Error}, form);
    m_error->setObjectName(noun + QStringLiteral("FormError"));
    m_error->hide();
    fields->addWidget(m_error);
    scroll->setWidget(form);
    scroll->setMinimumWidth(kContentWidth);
    outer->addWidget(scroll, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setProperty("variant", QStringLiteral("text"));
    connect(m_cancel, &QPushButton::clicked, this, [this] { Navigator::popRoute(this); });
    m_save = new BusyButton(QStringLiteral("Save"), theme.colors().onPrimary, this);
    m_save->setObjectName(QStringLiteral("saveButton"));
    connect(m_save, &QPushButton::clicked, this, &PartyFormDialog::submit);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    outer->addLayout(buttons);
    m_guard = new SubmitGuard(this, {m_save});

    m_name->lineEdit()->setFocus(Qt::OtherFocusReason);
}

void PartyFormDialog::submit()
{
    const SubmitGuard::Action action = [this] { return save(); };
    (void)m_guard->run(action);
}

PartyInput PartyFormDialog::input() const
{
    return PartyInput{m_name->text().trimmed(), trimmedText(m_phone), trimmedText(m_email), trimmedText(m_gstin),
                         trimmedText(m_address)};
}

QCoro::Task<> PartyFormDialog::save()
{
    const QString name = m_name->text().trimmed();
    const std::optional<QString> nameProblem = name.isEmpty()
        ? std::optional<QString>(QStringLiteral("Enter a name"))
        : InputLimits::textProblem(name, InputLimits::TextKind::name);
    m_name->setErrorText(nameProblem.value_or(QString()));
    if (nameProblem || !m_controller)
        co_return;
    QPointer<PartyFormDialog> guard(this);
    PartyController &controller = *m_controller;
    const PartyInput body = input();
    m_cancel->setEnabled(false);
    bool saved = false;
    if (m_editing) {
        const QString id = m_editing->id;
        saved = co_await controller.updateParty(id, body);
    } else {
        saved = co_await controller.createParty(body);
    }
    if (!guard)
        co_return;
    m_cancel->setEnabled(true);
    if (saved) {
        Navigator::popRoute(this);
        co_return;
    }
    const QString error = m_controller ? m_controller->error().value_or(ApiException::genericMessage())
                                       : ApiException::genericMessage();
    m_error->setText(error);
    m_error->show();
}

QCoro::Task<> showPartyFormDialog(const QWidget *context, PartyController &controller, QString noun,
                                  std::optional<Party> editing)
{
    auto *dialog = new PartyFormDialog(controller, std::move(noun), std::move(editing));
    const DialogOptions options;
    co_await showAppDialog(context, dialog, options);
}

#include "moc_party_form_dialog.cpp"
