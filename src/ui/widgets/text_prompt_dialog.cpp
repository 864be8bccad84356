#include "ui/widgets/literal_text.h"
#include "ui/widgets/text_prompt_dialog.h"

#include "ui/widgets/label_factory.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/app_text_field.h"
#include "ui/widgets/unsaved_input_guard.h"
#include "platform/ui/navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int promptDialogWidth = 360;

} // namespace

TextPromptDialog::TextPromptDialog(const AppTheme &theme, const QString &title, const QString &label,
                                   const QString &text, const QString &confirmLabel, QWidget *parent)
    : QWidget(parent)
    , m_field(new AppTextField(theme, label, this))
{
    setObjectName(QStringLiteral("textPromptDialog"));
    setFixedWidth(promptDialogWidth);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(16);
    layout->addWidget(createLabel(title, theme, {.role = AppTheme::HeadlineSmall, .proportionalFigures = true}, this));
    m_field->setObjectName(QStringLiteral("promptField"));
    m_field->lineEdit()->setObjectName(QStringLiteral("promptField"));
    m_field->setText(text);
    layout->addWidget(m_field);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setProperty("variant", QStringLiteral("text"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, [this] { Navigator::popRoute(this); });
    auto *confirm = new QPushButton(literalText(confirmLabel), this);
    confirm->setObjectName(QStringLiteral("promptConfirm"));
    confirm->setAutoDefault(false);
    connect(confirm, &QPushButton::clicked, this,
            [this] { Navigator::popRoute(this, QVariant(m_field->text().trimmed())); });
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    layout->addLayout(buttons);
    // What is typed here is asked about before Escape throws it away.
    new UnsavedInputGuard(this);
}

QCoro::Task<std::optional<QString>> promptForText(const QWidget *context, QString title, QString label, QString text,
                                                  QString confirmLabel)
{
    auto *dialog = new TextPromptDialog(AppTheme::current(), title, label, text, confirmLabel);
    const Navigator::Result answer = co_await showAppDialog(context, dialog);
    if (!answer)
        co_return std::nullopt;
    co_return answer->toString();
}

#include "moc_text_prompt_dialog.cpp"
