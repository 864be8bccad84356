#pragma once

#include "core/common/input_limits.h"
#include "core/common/request_generation.h"
#include "core/products/product_models.h"
#include "core/products/product_repository.h"
#include "core/purchases/purchase_repository.h"
#include "core/suppliers/supplier_models.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class AuthController;
class Clock;
class Debouncer;

// The editable field of a purchase cart line.
enum class PurchaseLineField { quantity, rate, cgstPercent, sgstPercent, igstPercent };

// What purchases and purchase orders enter alike: the supplier (picked or typed), the cart of
// lines searched from the catalogue or created on the spot, and the back-end's totals, asked
// for 500 ms after the last cart change. Emits changed() after every change.
class PurchaseCartController : public QObject {
    Q_OBJECT
public:
    static constexpr int previewDelayMs = 500;

    bool isSearching() const { return m_searching; }
    const QList<Product> &searchResults() const { return m_searchResults; }
    // The trimmed query of the latest search that answered; none before one or after a failure.
    std::optional<QString> answeredQuery() const { return m_answeredQuery; }

    const QList<PurchaseCartLine> &cart() const { return m_cart; }
    // Lines whose field holds text that is not a number, by product id.
    bool isUnreadable(const QString &productId, PurchaseLineField field) const;
    // Why the line cannot be sent as it stands (its quantity, rate or GST rates); none while it
    // can. A quantity of 0 or less is the save's own refusal, which names the product. No
    // preview is asked for while a line has a problem.
    std::optional<InputLimits::FieldProblem> lineProblem(int index) const;
    double estimatedGrandTotal() const;
    std::optional<PurchasePreview> preview() const { return m_preview; }
    bool isPreviewLoading() const { return m_previewLoading; }

    const std::optional<Supplier> &supplier() const { return m_supplier; }
    QString supplierName() const { return m_supplierName; }
    QString supplierPhone() const { return m_supplierPhone; }
    std::optional<QString> supplierGstin() const { return m_supplierGstin; }
    std::optional<QString> notes() const { return m_notes; }
    std::optional<QString> errorMessage() const { return m_error; }
    // The save was an edit refused because the record changed since it was read: the record as it
    // now stands.
    const std::optional<Json> &staleEditCurrent() const { return m_staleEditCurrent; }
    bool isSaving() const { return m_saving; }
    // What is entered differs from what the form started with (nothing, or the edited record as
    // read): leaving would throw it away.
    bool holdsUnsavedInput() const { return m_readDraft && draft() != *m_readDraft; }

    // Runs at once on every change of the text; an empty query clears the results unasked.
    QCoro::Task<> searchProducts(QString query);
    // A product beyond the last line a document may have is refused in errorMessage().
    void addToCart(const Product &product);
    // Never raises: reports false with the error kept. The key is the action's that asked for it.
    QCoro::Task<bool> createProduct(QString name, double purchasePrice, double sellingPrice, QString idempotencyKey);

    // Below 0 stores 0.
    void updateQuantity(int index, double value);
    void updateRate(int index, double value);
    void updateCgstPercent(int index, double value);
    void updateSgstPercent(int index, double value);
    void updateIgstPercent(int index, double value);
    // A field's text as typed: empty counts as 0; a quantity that is not a number counts as 0,
    // any other field keeps its value and is refused on saving.
    void updateLineField(int index, PurchaseLineField field, const QString &text);
    void removeFromCart(int index);

    // A picked supplier fills the name, phone and GSTIN; clearing the pick empties them.
    void setSupplier(std::optional<Supplier> supplier);
    void setSupplierName(const QString &text);
    void setSupplierPhone(const QString &text);
    void setSupplierGstin(const QString &text);
    void setNotes(const QString &text);

    // Drops the pending preview; no request starts after it.
    void dispose();

Q_SIGNALS:
    void changed();

protected:
    PurchaseCartController(PurchaseRepository purchases, ProductRepository products, AuthController &auth, Clock &clock,
                           QObject *parent);

    // The first check of saving that fails, in order: supplier, empty cart, quantities, fields
    // that are not numbers, the limits of what may be sent; none when all pass.
    std::optional<QString> cartProblem() const;
    // A new error (or none) withdraws a stale edit's record.
    void setError(std::optional<QString> message)
    {
        m_error = std::move(message);
        m_staleEditCurrent.reset();
    }
    void setSaving(bool saving) { m_saving = saving; }
    // Clears the error and sends while saving; the saved record, or none with the failure's text
    // kept. Never raises.
    QCoro::Task<std::optional<Purchase>> sendSave(std::function<QCoro::Task<Purchase>(QString token)> request);
    void replaceCart(QList<PurchaseCartLine> lines);
    void takeSupplierFields(std::optional<Supplier> supplier, QString name, QString phone,
                            std::optional<QString> gstin);
    void takeNotes(std::optional<QString> notes) { m_notes = std::move(notes); }
    // Asks for the preview now, without the wait.
    QCoro::Task<> requestPreview();
    // Each preview that arrives for the current cart, after it is stored.
    virtual void previewArrived(const PurchasePreview &) {}
    // What the user entered, as a value: the supplier as named, the lines and the notes; a
    // document adds its own fields.
    virtual Json draft() const;
    // What is entered now is what the form started with.
    void takeDraftAsRead() { m_readDraft = draft(); }

    PurchaseRepository m_purchases;
    AuthController &m_auth;
    Clock &m_clock;

private:
    void schedulePreview();
    void setUnreadable(const QString &productId, PurchaseLineField field, bool unreadable);

    ProductRepository m_products;
    Debouncer *m_previewDelay;
    RequestGeneration m_searches;
    RequestGeneration m_previews;

    bool m_searching = false;
    QList<Product> m_searchResults;
    std::optional<QString> m_answeredQuery;
    QList<PurchaseCartLine> m_cart;
    QSet<QString> m_unreadable; // productId + field number
    std::optional<PurchasePreview> m_preview;
    bool m_previewLoading = false;
    std::optional<Supplier> m_supplier;
    QString m_supplierName;
    QString m_supplierPhone;
    std::optional<QString> m_supplierGstin;
    std::optional<QString> m_notes;
    std::optional<QString> m_error;
    std::optional<Json> m_staleEditCurrent;
    bool m_saving = false;
    std::optional<Json> m_readDraft;
};
