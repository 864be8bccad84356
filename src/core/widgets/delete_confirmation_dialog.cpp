/*
 * Asks before something named is deleted and reports the decision as a bool. The constructor lays
 * out heading, warning and buttons in the current theme; each button pops the route with its
 * answer, and confirmDeletion waits for that value. Nothing is deleted here: the caller acts once
 * the task yields true.
 */
#include "core/widgets/delete_confirmation_dialog.h"

#include "core/common/label_factory.h"
#include "core/theme/app_theme.h"
#include "platform/ui/navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

DeleteConfirmationDialog::DeleteConfirmationDialog(const QString &title, const QString &name, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("deleteConfirmation"));
    const AppTheme &theme = AppTheme::current();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(16);
    QLabel *heading = createLabel(title, theme, {AppTheme::HeadlineSmall, TextColor::Role, false, true}, this);
    // Object names let style rules and lookups find the label without depending on its text.
    heading->setObjectName(QStringLiteral("dialogTitle"));
    column->addWidget(heading);
    // With a single arg call the inserted name is not scanned again, so a name that itself
    // contains "%1" is shown as typed.
    const QString text = QStringLiteral("This will permanently delete \"%1\".").arg(name);
    QLabel *body = createLabel(text, theme, {AppTheme::BodyMedium, TextColor::Muted, false, true}, this);
    body->setObjectName(QStringLiteral("dialogText"));
    column->addWidget(body);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    // Both buttons are kept in members for the header's accessors. The dialog is their parent and
    // deletes them.
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setProperty("variant", QStringLiteral("text"));
    m_delete = new QPushButton(QStringLiteral("Delete"), this);
    // The look comes from this property through the style sheet, so no colour is set on the
    // button.
    m_delete->setProperty("variant", QStringLiteral("danger"));
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_delete);
    column->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, [this] { Navigator::popRoute(this, QVariant(false)); });
    connect(m_delete, &QPushButton::clicked, this, [this] { Navigator::popRoute(this, QVariant(true)); });
}

QCoro::Task<bool> confirmDeletion(const QWidget *context, QString title, QString name)
{
    auto *dialog = new DeleteConfirmationDialog(title, name);
    const DialogOptions options;
    const Navigator::Result answer = co_await showAppDialog(context, dialog, options);
    // No value means the dialog was dismissed, which has to count as a refusal and must not be
    // read as a QVariant.
    co_return answer && answer->toBool();
}

#include "moc_delete_confirmation_dialog.cpp"
