#include "features/billing/quick_add_customer_form.h"

#include "ui/widgets/label_factory.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/app_text_field.h"
#include "ui/widgets/busy_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QuickAddCustomerForm::QuickAddCustomerForm(const AppTheme &theme, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("quickAddCustomer"));
    setAccessibleName(QStringLiteral("New customer"));
    setFrameShape(QFrame::StyledPanel);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(4);
    column->addWidget(createLabel(QStringLiteral("New customer"), theme, {.role = AppTheme::TitleSmall}, this));
    const auto field = [&](const QString &label, const QString &name) {
        auto *f = new AppTextField(theme, label, this);
        f->setObjectName(name);
        column->addWidget(f);
        return f;
    };
    m_name = field(QStringLiteral("Name"), QStringLiteral("quickAddName"));
    m_phone = field(QStringLiteral("Phone (optional)"), QStringLiteral("quickAddPhone"));
    m_phone->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_email = field(QStringLiteral("Email (optional)"), QStringLiteral("quickAddEmail"));
    m_address = field(QStringLiteral("Address (optional)"), QStringLiteral("quickAddAddress"));
    m_gstin = field(QStringLiteral("GSTIN (optional)"), QStringLiteral("quickAddGstin"));
    QLineEdit *gstin = m_gstin->lineEdit();
    connect(gstin, &QLineEdit::textEdited, this, [gstin](const QString &text) {
        const QString upper = text.toUpper();
        if (upper == text)
            return;
        const int cursor = gstin->cursorPosition();
        gstin->setText(upper);
        gstin->setCursorPosition(cursor);
    });

    m_error = createLabel(QString(), theme, {.role = AppTheme::BodySmall, .color = TextColor::Error}, this);
    m_error->setObjectName(QStringLiteral("quickAddError"));
    m_error->hide();
    column->addWidget(m_error);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("quickAddCancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    connect(cancel, &QPushButton::clicked, this, &QuickAddCustomerForm::cancelled);
    m_save = new BusyButton(QStringLiteral("Save customer"), theme.colors().onPrimary, this);
    m_save->setObjectName(QStringLiteral("quickAddSave"));
    connect(m_save, &QPushButton::clicked, this, &QuickAddCustomerForm::saveRequested);
    buttons->addWidget(cancel);
    buttons->addWidget(m_save);
    column->addLayout(buttons);
}

void QuickAddCustomerForm::setError(const QString &text)
{
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
}

void QuickAddCustomerForm::setBusy(bool busy)
{
    m_save->setBusy(busy);
}

void QuickAddCustomerForm::clear()
{
    for (AppTextField *f : {m_name, m_phone, m_email, m_address, m_gstin})
        f->setText(QString());
}

#include "moc_quick_add_customer_form.cpp"
