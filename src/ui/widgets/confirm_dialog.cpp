#include "ui/widgets/confirm_dialog.h"

#include "ui/widgets/label_factory.h"
#include "ui/widgets/literal_text.h"
#include "ui/theme/app_theme.h"
#include "platform/ui/navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int confirmDialogWidth = 400;

} // namespace

ConfirmDialog::ConfirmDialog(const AppTheme &theme, const QString &title, const QString &text,
                             const QString &confirmLabel, Tone tone, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("confirmDialog"));
    setFixedWidth(confirmDialogWidth);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(16);
    QLabel *heading = createLabel(title, theme, {.role = AppTheme::HeadlineSmall, .proportionalFigures = true}, this);
    heading->setObjectName(QStringLiteral("dialogTitle"));
    layout->addWidget(heading);
    QLabel *body = createLabel(text, theme, {.role = AppTheme::BodyMedium, .proportionalFigures = true}, this);
    body->setObjectName(QStringLiteral("dialogText"));
    layout->addWidget(body);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setProperty("variant", QStringLiteral("text"));
    connect(m_cancel, &QPushButton::clicked, this, [this] { Navigator::popRoute(this, QVariant(false)); });
    m_confirm = new QPushButton(literalText(confirmLabel), this);
    m_confirm->setObjectName(QStringLiteral("confirmButton"));
    if (tone == Tone::Destructive)
        m_confirm->setProperty("variant", QStringLiteral("danger"));
    connect(m_confirm, &QPushButton::clicked, this, [this] { Navigator::popRoute(this, QVariant(true)); });
    // The dialog opens on its default answer, so Return gives it at once: the confirming one,
    // unless it destroys something.
    (tone == Tone::Destructive ? m_cancel : m_confirm)->setDefault(true);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    layout->addLayout(buttons);
}

QCoro::Task<bool> askToConfirm(const QWidget *context, QString title, QString text, QString confirmLabel,
                               ConfirmDialog::Tone tone)
{
    auto *dialog = new ConfirmDialog(AppTheme::current(), title, text, confirmLabel, tone);
    const Navigator::Result answer = co_await showAppDialog(context, dialog);
    co_return answer && answer->toBool();
}

QCoro::Task<bool> confirmDeletion(const QWidget *context, QString title, QString name)
{
    const QString text = QStringLiteral("This will permanently delete \"%1\".").arg(name);
    co_return co_await askToConfirm(context, title, text, QStringLiteral("Delete"), ConfirmDialog::Tone::Destructive);
}

#include "moc_confirm_dialog.cpp"
