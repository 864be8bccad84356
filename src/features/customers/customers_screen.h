#pragma once

#include "core/import/import_models.h"
#include "features/customers/customer_card_delegate.h"

#include <QWidget>

#include <qcorotask.h>

#include "build_settings.h"

#include <functional>
#include <optional>

class CustomerController;
class CustomerListModel;
class ListScreenHeader;
class QLabel;
class QLineEdit;
class QListView;
struct Customer;

// The customers section: the searchable list of the store's customers with adding, editing,
// deleting, bulk import and a way into each customer's ledger. The changes are offered only to
// members who may manage customers. It finds the signed-in session and the store's rights the
// first time it is shown, and loads the list then.
class CustomersScreen : public QWidget {
    Q_OBJECT
public:
    // Opens the bulk import for an entity key and label, as showImportWizardSheet does.
    using ImportOpener =
        std::function<QCoro::Task<std::optional<ImportResult>>(const QWidget *context, QString entity, QString label)>;

    explicit CustomersScreen(QString baseUrl = BuildSettings::apiBaseUrl(), ImportOpener importOpener = {},
                             QWidget *parent = nullptr);

    // None until the screen has been shown once.
    CustomerController *controller() const { return m_controller; }
    CustomerListModel *model() const { return m_model; }
    CustomerCardDelegate *cardDelegate() const { return m_delegate; }
    QListView *listView() const { return m_list; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void initialize();
    void refresh();
    void submitSearch();
    void onCardAction(CustomerCardDelegate::Action action, int row);
    QCoro::Task<> showCustomerDialog(std::optional<Customer> editing);
    QCoro::Task<> confirmDelete(Customer customer);
    QCoro::Task<> showImportSheet();
    QCoro::Task<> openLedger(Customer customer);

    QString m_baseUrl;
    ImportOpener m_importOpener;
    CustomerController *m_controller = nullptr;
    CustomerListModel *m_model = nullptr;
    CustomerCardDelegate *m_delegate = nullptr;
    QWidget *m_pending = nullptr;
    QWidget *m_content = nullptr;
    ListScreenHeader *m_header = nullptr;
    QLineEdit *m_search = nullptr;
    QLabel *m_error = nullptr;
    QListView *m_list = nullptr;
    QWidget *m_loading = nullptr;
    QWidget *m_empty = nullptr;
};
