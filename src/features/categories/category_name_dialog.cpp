#include "features/categories/category_name_dialog.h"

#include "core/common/input_limits.h"
#include "ui/widgets/label_factory.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/app_text_field.h"
#include "platform/ui/navigator.h"
#include "ui/widgets/unsaved_input_guard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CategoryNameDialog::CategoryNameDialog(const QString &title, const QString &name, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("categoryNameDialog"));
    const AppTheme &theme = AppTheme::current();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(16);
    QLabel *heading = createLabel(title, theme, {AppTheme::HeadlineSmall, TextColor::Role, false, true}, this);
    heading->setObjectName(QStringLiteral("dialogTitle"));
    column->addWidget(heading);
    m_name = new AppTextField(theme, QStringLiteral("Name"), this);
    m_name->setObjectName(QStringLiteral("nameField"));
    m_name->setText(name);
    m_name->setMinimumWidth(320);
    column->addWidget(m_name);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setProperty("variant", QStringLiteral("text"));
    m_save = new QPushButton(QStringLiteral("Save"), this);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    column->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, [this] { Navigator::popRoute(this); });
    connect(m_save, &QPushButton::clicked, this, &CategoryNameDialog::save);
    connect(m_name->lineEdit(), &QLineEdit::returnPressed, this, &CategoryNameDialog::save);
    connect(m_name->lineEdit(), &QLineEdit::textEdited, this, [this] { m_name->setErrorText(QString()); });
    // What is typed here is asked about before Escape throws it away.
    new UnsavedInputGuard(this);
}

void CategoryNameDialog::save()
{
    const QString name = m_name->text().trimmed();
    if (name.isEmpty()) {
        m_name->setErrorText(QStringLiteral("Enter a name"));
        return;
    }
    if (const std::optional<QString> problem = InputLimits::textProblem(name, InputLimits::TextKind::name)) {
        m_name->setErrorText(*problem);
        return;
    }
    Navigator::popRoute(this, QVariant(name));
}

QCoro::Task<std::optional<QString>> askCategoryName(const QWidget *context, QString title, QString name)
{
    auto *dialog = new CategoryNameDialog(title, name);
    const DialogOptions options;
    const Navigator::Result answer = co_await showAppDialog(context, dialog, options);
    if (!answer)
        co_return std::nullopt;
    co_return answer->toString();
}

#include "moc_category_name_dialog.cpp"
