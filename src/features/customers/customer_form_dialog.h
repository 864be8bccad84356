#pragma once

#include "core/customer/customer_models.h"

#include <QPointer>
#include <QWidget>

#include <qcorotask.h>

#include <optional>

class AppTextField;
class BusyButton;
class CustomerController;
class QLabel;
class QPushButton;
class SubmitGuard;

// The add and edit dialog of the customers screen. "Save" runs the controller's change; the dialog
// closes itself on success, and on failure stays open with the controller's error under its
// fields. While the change runs, "Save" and "Cancel" are disabled and the dialog cannot be
// dismissed.
class CustomerFormDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kContentWidth = 420;

    CustomerFormDialog(CustomerController &controller, std::optional<Customer> editing, QWidget *parent = nullptr);

    void submit();

private:
    QCoro::Task<> save();
    CustomerInput input() const;

    QPointer<CustomerController> m_controller;
    std::optional<Customer> m_editing;
    AppTextField *m_name;
    AppTextField *m_phone;
    AppTextField *m_email;
    AppTextField *m_address;
    AppTextField *m_gstin;
    QLabel *m_error;
    QPushButton *m_cancel;
    BusyButton *m_save;
    SubmitGuard *m_guard;
};

// Opens the dialog over context: adding a customer, or editing one when editing is given.
// Completes when it closes.
QCoro::Task<> showCustomerDialog(const QWidget *context, CustomerController &controller,
                                 std::optional<Customer> editing = std::nullopt);
