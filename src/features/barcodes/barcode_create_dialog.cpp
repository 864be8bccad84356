#include "features/barcodes/barcode_create_dialog.h"

#include "core/barcodes/barcode_controller.h"
#include "ui/widgets/label_factory.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/app_text_field.h"
#include "ui/widgets/busy_button.h"
#include "ui/widgets/submit_guard.h"
#include "platform/ui/navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int barcodeDialogWidth = 400;

} // namespace

BarcodeCreateDialog::BarcodeCreateDialog(BarcodeController &controller, const AppTheme &theme, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_value(new AppTextField(theme, QStringLiteral("Value (optional)"), this))
    , m_create(new BusyButton(QStringLiteral("Create"), theme.colors().onPrimary, this))
{
    setObjectName(QStringLiteral("barcodeCreateDialog"));
    setFixedWidth(barcodeDialogWidth);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(16);
    layout->addWidget(createLabel(QStringLiteral("Create barcode"), theme,
                                  {.role = AppTheme::HeadlineSmall, .proportionalFigures = true}, this));
    m_value->setObjectName(QStringLiteral("barcodeValueField"));
    m_value->lineEdit()->setObjectName(QStringLiteral("barcodeValueField"));
    m_value->setHint(QStringLiteral("Leave blank to auto-generate, or scan/type an existing one"));
    layout->addWidget(m_value);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setProperty("variant", QStringLiteral("text"));
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (!m_guard->isRunning())
            Navigator::popRoute(this);
    });
    m_create->setObjectName(QStringLiteral("createBarcodeButton"));
    connect(m_create, &QPushButton::clicked, this, &BarcodeCreateDialog::submit);
    buttons->addWidget(cancel);
    buttons->addWidget(m_create);
    layout->addLayout(buttons);
    m_guard = new SubmitGuard(this, {m_create});
}

void BarcodeCreateDialog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_value->lineEdit()->setFocus(Qt::OtherFocusReason);
}

void BarcodeCreateDialog::submit()
{
    const SubmitGuard::Action action = [this] { return create(); };
    (void)m_guard->run(action);
}

QCoro::Task<> BarcodeCreateDialog::create()
{
    QPointer<BarcodeCreateDialog> guard(this);
    const QString value = m_value->text().trimmed();
    m_value->setErrorText(QString());
    const std::optional<QString> given = value.isEmpty() ? std::nullopt : std::optional<QString>(value);
    const bool created = co_await m_controller.createBarcode(given);
    if (!guard)
        co_return;
    if (created) {
        Navigator::popRoute(this);
        co_return;
    }
    m_value->setErrorText(m_controller.error().value_or(QStringLiteral("Something went wrong.")));
}

#include "moc_barcode_create_dialog.cpp"
