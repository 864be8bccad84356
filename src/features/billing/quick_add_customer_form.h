#pragma once

#include <QFrame>

class AppTextField;
class AppTheme;
class BusyButton;
class QLabel;

// The bill form's box for adding a customer without leaving the bill: name, phone, e-mail,
// address and GSTIN (typed in capitals), the error of the last attempt, "Cancel" and
// "Save customer". Cancel keeps what was typed.
class QuickAddCustomerForm : public QFrame {
    Q_OBJECT
public:
    explicit QuickAddCustomerForm(const AppTheme &theme, QWidget *parent = nullptr);

    AppTextField *nameField() const { return m_name; }
    AppTextField *phoneField() const { return m_phone; }
    AppTextField *emailField() const { return m_email; }
    AppTextField *addressField() const { return m_address; }
    AppTextField *gstinField() const { return m_gstin; }
    BusyButton *saveButton() const { return m_save; }

    void setError(const QString &text);
    void setBusy(bool busy);
    void clear();

Q_SIGNALS:
    void cancelled();
    void saveRequested();

private:
    AppTextField *m_name;
    AppTextField *m_phone;
    AppTextField *m_email;
    AppTextField *m_address;
    AppTextField *m_gstin;
    QLabel *m_error;
    BusyButton *m_save;
};
