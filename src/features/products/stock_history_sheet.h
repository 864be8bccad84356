#pragma once

#include "core/api/idempotency_key.h"
#include "core/categories/category_models.h"
#include "core/common/request_generation.h"
#include "core/products/product_repository.h"

#include <QPointer>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <optional>

class AlertLabel;
class AppTextField;
class AuthController;
class BusyButton;
class ProductTaxLine;
class QLabel;
class QStackedLayout;
class QVBoxLayout;
class StoreSession;
class SubmitGuard;

// One product's GST rate and where it comes from (the category tree names a category rule), its
// stock ledger, in the order the back-end sends it, and, for a member with manage
// rights on products, the form that records a stock adjustment (a signed change and a reason).
// Loads once when first shown and again after each adjustment; only the latest load counts.
// While "Apply" runs the sheet cannot be dismissed.
class StockHistorySheet : public QWidget {
    Q_OBJECT
public:
    // onChanged runs (not awaited) after each adjustment the back-end accepted.
    StockHistorySheet(const StoreSession &session, Product product, QList<Category> categoryTree,
                      std::function<void()> onChanged, QWidget *parent = nullptr);

    bool isLoading() const { return m_loading; }
    bool isSubmitting() const { return m_submitting; }
    std::optional<QString> error() const { return m_error; }
    const QList<StockLedgerEntry> &entries() const { return m_entries; }

    // A history row's texts: "+5.00 (now 17.00)", "ADJUSTMENT · recount", "2024-04-01".
    static QString changeText(const StockLedgerEntry &entry);
    static QString reasonText(const StockLedgerEntry &entry);
    static QString dateText(const StockLedgerEntry &entry);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<> load();
    QCoro::Task<> submitAdjustment();
    QCoro::Task<> apply();
    bool validate();
    void refresh();
    void rebuildRows();

    Product m_product;
    std::function<void()> m_onChanged;
    ProductRepository m_repository;
    QPointer<AuthController> m_auth;
    RequestGeneration m_loads;

    bool m_started = false;
    bool m_loading = true;
    bool m_submitting = false;
    IdempotencyKey m_adjustKey; // every try of one adjustment, until it is made
    bool m_canManage = false;
    std::optional<QString> m_error;
    QList<StockLedgerEntry> m_entries;

    QWidget *m_form;
    AppTextField *m_change;
    AppTextField *m_reason;
    BusyButton *m_apply;
    SubmitGuard *m_submit;
    AlertLabel *m_errorLabel;
    QStackedLayout *m_history;
    QWidget *m_spinner;
    QLabel *m_empty;
    QWidget *m_rows;
    QVBoxLayout *m_rowsLayout;
};

// Opens the sheet over context's window, three quarters of its height, in a store scope of its
// own; completes when it closes.
QCoro::Task<> showStockHistorySheet(const QWidget *context, const StoreSession &session, Product product,
                                    QList<Category> categoryTree, std::function<void()> onChanged);
