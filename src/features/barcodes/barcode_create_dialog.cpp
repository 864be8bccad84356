/*
 * Asks for an optional barcode value and sends it to the controller from save, a coroutine that
 * answers whether the barcode was created. Success leaves a message through setSavedMessage,
 * failure puts the controller's error under the field.
 */
#include "features/barcodes/barcode_create_dialog.h"

#include "core/barcodes/barcode_controller.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/app_text_field.h"
#include "ui/widgets/busy_button.h"

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The dialog is 400 wide with its margins.
constexpr int barcodeFieldsWidth = 352;

} // namespace

BarcodeCreateDialog::BarcodeCreateDialog(BarcodeController &controller, const AppTheme &theme, QWidget *parent)
    : FormDialog({.title = QStringLiteral("Create barcode"),
                  .name = QStringLiteral("barcodeCreateDialog"),
                  .primaryText = QStringLiteral("Create"),
                  .titleRole = AppTheme::HeadlineSmall,
                  .fieldsWidth = barcodeFieldsWidth,
                  .scrolls = false,
                  .returnSubmits = false},
                 parent)
    , m_controller(controller)
    , m_value(new AppTextField(theme, QStringLiteral("Value (optional)"), fieldArea()))
{
    m_value->setObjectName(QStringLiteral("barcodeValueField"));
    m_value->lineEdit()->setObjectName(QStringLiteral("barcodeValueField"));
    m_value->setHint(QStringLiteral("Leave blank to auto-generate, or scan/type an existing one"));
    fields()->addWidget(m_value);
    primaryButton()->setObjectName(QStringLiteral("createBarcodeButton"));
}

QCoro::Task<bool> BarcodeCreateDialog::save()
{
    // The dialog may be destroyed while the request is awaited; members are touched after that
    // only if this is still set.
    QPointer<BarcodeCreateDialog> guard(this);
    const QString value = m_value->text().trimmed();
    m_value->setErrorText(QString());
    // The value is already trimmed, so a field of spaces counts as blank and is sent as nullopt,
    // not as an empty string.
    const std::optional<QString> given = value.isEmpty() ? std::nullopt : std::optional<QString>(value);
    const bool created = co_await m_controller.createBarcode(given, m_createKey.forAttempt());
    // Only a typed value is named in the message: "A1" gives "Barcode A1 created.", a blank field
    // just "Barcode created."
    if (guard && created)
        setSavedMessage(given ? QStringLiteral("Barcode %1 created.").arg(*given) : QStringLiteral("Barcode created."));
    if (guard && !created)
        m_value->setErrorText(m_controller.error().value_or(QStringLiteral("Something went wrong.")));
    co_return created;
}

#include "moc_barcode_create_dialog.cpp"
