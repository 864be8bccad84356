#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;

// "Customer phone number": a country code and a number. "Continue" closes the route with the
// number in international digits, and does nothing while the number holds no digit; "Cancel"
// closes it with nothing.
class PhoneNumberDialog : public QWidget {
    Q_OBJECT
public:
    explicit PhoneNumberDialog(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void submit();

    QComboBox *m_code = nullptr;
    QLineEdit *m_phone = nullptr;
};
