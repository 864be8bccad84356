#include "ui/widgets/deletion_reason_dialog.h"

#include "core/common/input_limits.h"
#include "ui/widgets/label_factory.h"
#include "ui/theme/app_theme.h"
#include "platform/ui/navigator.h"
#include "ui/widgets/unsaved_input_guard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

DeletionReasonDialog::DeletionReasonDialog(const QString &title, const QString &warning, QWidget *parent)
    : QWidget(parent)
{
    const AppTheme &theme = AppTheme::current();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(12);
    column->addWidget(createLabel(title, theme, {.role = AppTheme::TitleLarge}, this));
    QLabel *text = createLabel(warning, theme, {.role = AppTheme::BodyMedium}, this);
    text->setObjectName(QStringLiteral("deleteWarning"));
    text->setFixedWidth(380);
    column->addWidget(text);
    column->addWidget(createLabel(QStringLiteral("Reason for deleting"), theme, {.role = AppTheme::LabelLarge}, this));
    m_reason = new QLineEdit(this);
    m_reason->setObjectName(QStringLiteral("deleteReasonField"));
    m_reason->setAccessibleName(QStringLiteral("Reason for deleting"));
    connect(m_reason, &QLineEdit::returnPressed, this, &DeletionReasonDialog::submit);
    column->addWidget(m_reason);
    m_message = createLabel(QString(), theme, {.role = AppTheme::BodySmall, .color = TextColor::Error}, this);
    m_message->setObjectName(QStringLiteral("deleteReasonMessage"));
    m_message->hide();
    column->addWidget(m_message);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setProperty("variant", QStringLiteral("text"));
    connect(cancel, &QPushButton::clicked, this, [this] { Navigator::popRoute(this); });
    auto *remove = new QPushButton(QStringLiteral("Delete"), this);
    remove->setObjectName(QStringLiteral("deleteButton"));
    remove->setProperty("variant", QStringLiteral("danger"));
    connect(remove, &QPushButton::clicked, this, &DeletionReasonDialog::submit);
    buttons->addWidget(cancel);
    buttons->addWidget(remove);
    column->addLayout(buttons);
    // What is typed here is asked about before Escape throws it away.
    new UnsavedInputGuard(this);
}

void DeletionReasonDialog::submit()
{
    const QString reason = m_reason->text().trimmed();
    if (reason.isEmpty()) {
        m_message->setText(QStringLiteral("Enter a reason for this deletion."));
        m_message->show();
        return;
    }
    if (const std::optional<QString> problem = InputLimits::textProblem(reason, InputLimits::TextKind::note)) {
        m_message->setText(*problem);
        m_message->show();
        return;
    }
    Navigator::popRoute(this, QVariant(reason));
}

#include "moc_deletion_reason_dialog.cpp"
