#pragma once

#include "core/common/request_generation.h"
#include "core/customer/customer_repository.h"

#include "build_settings.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <optional>

class AppTextField;
class AuthController;
class BusyButton;
class CircularProgressIndicator;
class Clock;
class Debouncer;
class KeyboardSearchDropdown;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class SubmitGuard;

// The customer chooser of the sales forms: searches the store's customers while the user types
// (350 ms after the last keystroke), picks one with the arrow keys and Enter, or creates one in
// an inline form and picks it at once. The form owns the choice: it passes it in with
// setSelected() and hears of every pick and clear through onChanged, before the field resets.
class CustomerPickerField : public QWidget {
    Q_OBJECT
public:
    using OnChanged = std::function<void(const std::optional<Customer> &customer)>;

    static constexpr int kDebounceMs = 350;

    CustomerPickerField(AuthController &auth, QString label, OnChanged onChanged, Clock &clock,
                        QString baseUrl = BuildSettings::apiBaseUrl(), QWidget *parent = nullptr);

    // None shows the search state, a customer the chosen state.
    void setSelected(std::optional<Customer> selected);
    const std::optional<Customer> &selected() const { return m_selected; }

    bool isSearching() const { return m_searching; }
    bool isLoaded() const { return m_loaded; }
    bool isFormOpen() const { return m_formOpen; }
    bool isSaving() const { return m_saving; }
    const QList<Customer> &results() const { return m_results; }
    std::optional<QString> formError() const { return m_formError; }
    KeyboardSearchDropdown *dropdown() const { return m_dropdown; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onQueryEdited(const QString &text);
    QCoro::Task<> search(QString text);
    void select(const Customer &customer);
    void clear();
    void openCreateForm();
    void submitNewCustomer();
    QCoro::Task<> saveNewCustomer();
    void refresh();
    void refreshResults();
    QWidget *resultRow(int index) const;

    AuthController &m_auth;
    CustomerRepository m_repository;
    OnChanged m_onChanged;
    Debouncer *m_debounce;
    RequestGeneration m_searches;
    QString m_pendingQuery;

    std::optional<Customer> m_selected;
    bool m_searching = false;
    QList<Customer> m_results;
    bool m_formOpen = false;
    bool m_loaded = false;
    bool m_saving = false;
    std::optional<QString> m_formError;

    QWidget *m_searchState;
    QLineEdit *m_query;
    CircularProgressIndicator *m_spinner;
    KeyboardSearchDropdown *m_dropdown;
    QPointer<QLabel> m_footerText;
    QFrame *m_form;
    AppTextField *m_name;
    AppTextField *m_phone;
    AppTextField *m_email;
    AppTextField *m_address;
    AppTextField *m_gstin;
    QLabel *m_formErrorLabel;
    BusyButton *m_save;
    SubmitGuard *m_saveGuard;
    QFrame *m_chosenState;
    QLabel *m_chosenText;
};
