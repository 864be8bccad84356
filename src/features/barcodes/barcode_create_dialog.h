#pragma once

#include "core/api/idempotency_key.h"
#include "ui/widgets/form_dialog.h"

#include <QCoro/QCoroTask>

class AppTextField;
class AppTheme;
class BarcodeController;

// "Create barcode": an optional value (blank lets the back-end make one). Stays open with the
// controller's error when the back-end refuses; while the request runs "Create" is disabled and
// the dialog cannot be dismissed.
class BarcodeCreateDialog : public FormDialog {
    Q_OBJECT
public:
    BarcodeCreateDialog(BarcodeController &controller, const AppTheme &theme, QWidget *parent = nullptr);

    AppTextField *valueField() const { return m_value; }

protected:
    QCoro::Task<bool> save() override;

private:
    BarcodeController &m_controller;
    IdempotencyKey m_createKey; // every try of this dialog is one barcode
    AppTextField *m_value;
};
