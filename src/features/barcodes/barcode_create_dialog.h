#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

class AppTextField;
class AppTheme;
class BarcodeController;
class BusyButton;
class SubmitGuard;

// "Create barcode": an optional value (blank lets the back-end make one). Stays open with the
// controller's error when the back-end refuses; while the request runs "Create" is disabled and
// the dialog cannot be dismissed.
class BarcodeCreateDialog : public QWidget {
    Q_OBJECT
public:
    BarcodeCreateDialog(BarcodeController &controller, const AppTheme &theme, QWidget *parent = nullptr);

    AppTextField *valueField() const { return m_value; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void submit();
    QCoro::Task<> create();

    BarcodeController &m_controller;
    AppTextField *m_value;
    BusyButton *m_create;
    SubmitGuard *m_guard;
};
