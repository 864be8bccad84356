#include "features/billing/phone_number_dialog.h"

#include "ui/widgets/label_factory.h"
#include "ui/theme/app_theme.h"
#include "core/whatsapp/whatsapp_share.h"
#include "platform/ui/navigator.h"
#include "ui/widgets/unsaved_input_guard.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int codeWidth = 100;
constexpr int phoneWidth = 220;

} // namespace

PhoneNumberDialog::PhoneNumberDialog(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("phoneNumberDialog"));
    const AppTheme &theme = AppTheme::current();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(16);
    column->addWidget(createLabel(QStringLiteral("Customer phone number"), theme, {.role = AppTheme::TitleLarge}, this));

    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    m_code = new QComboBox(this);
    m_code->setObjectName(QStringLiteral("countryCode"));
    m_code->setAccessibleName(QStringLiteral("Code"));
    m_code->addItems({QStringLiteral("+91"), QStringLiteral("+1"), QStringLiteral("+44"), QStringLiteral("+971"),
                      QStringLiteral("+61")});
    m_code->setFixedWidth(codeWidth);
    row->addWidget(m_code);
    m_phone = new QLineEdit(this);
    m_phone->setObjectName(QStringLiteral("phoneField"));
    m_phone->setPlaceholderText(QStringLiteral("Phone number"));
    m_phone->setAccessibleName(QStringLiteral("Phone number"));
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_phone->setMinimumWidth(phoneWidth);
    connect(m_phone, &QLineEdit::returnPressed, this, &PhoneNumberDialog::submit);
    row->addWidget(m_phone, 1);
    column->addLayout(row);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setProperty("variant", QStringLiteral("text"));
    connect(cancel, &QPushButton::clicked, this, [this] { Navigator::popRoute(this); });
    auto *proceed = new QPushButton(QStringLiteral("Continue"), this);
    proceed->setObjectName(QStringLiteral("continueButton"));
    connect(proceed, &QPushButton::clicked, this, &PhoneNumberDialog::submit);
    buttons->addWidget(cancel);
    buttons->addWidget(proceed);
    column->addLayout(buttons);
    // What is typed here is asked about before Escape throws it away.
    new UnsavedInputGuard(this);
}

void PhoneNumberDialog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_phone->setFocus();
}

void PhoneNumberDialog::submit()
{
    if (digitsOnly(m_phone->text()).isEmpty())
        return;
    Navigator::popRoute(this, QVariant(buildWhatsAppNumberWithCode(m_code->currentText(), m_phone->text())));
}

#include "moc_phone_number_dialog.cpp"
