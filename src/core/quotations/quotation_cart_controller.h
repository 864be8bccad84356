#pragma once

#include "core/api/idempotency_key.h"
#include "core/billing/cart_editor.h"
#include "core/common/request_generation.h"
#include "core/products/product_models.h"
#include "core/products/product_repository.h"
#include "core/quotations/quotation_repository.h"

#include <QList>
#include <QObject>

#include <optional>

class AuthController;

// The cart behind a new quotation, proforma invoice or sale order: a product search, lines keyed
// by product, an optional customer, bill discount and notes, and the save. It works out no tax;
// lines keep the selling price the product had when added and the back-end prices the document
// with GST. While a save runs the cart is locked: every edit is refused, so what the save sent is
// exactly what a successful save clears. Emits changed() after every change.
class QuotationCartController : public QObject, public CartEditor {
    Q_OBJECT
public:
    static QString emptyCartMessage();

    QuotationCartController(QuotationRepository repository, ProductRepository productRepository,
                            AuthController &auth, QObject *parent = nullptr);

    bool isSaving() const { return m_saving; }
    std::optional<QString> error() const { return m_error; }
    const QList<Product> &searchResults() const { return m_searchResults; }
    bool isSearching() const { return m_searching; }
    const QList<CartLine> &lines() const { return m_lines; }
    const QList<CartLine> &cartLines() const override { return m_lines; }
    std::optional<QString> customerId() const { return m_customerId; }
    std::optional<double> billDiscountPercent() const { return m_billDiscountPercent; }
    std::optional<QString> notes() const { return m_notes; }
    // Why the bill discount cannot be sent; none while it can.
    std::optional<QString> billDiscountProblem() const;

    // Searches the catalogue by the trimmed text; a blank text empties the results without a
    // request. Only the latest search fills the results, sets an error and clears isSearching.
    // Never raises.
    QCoro::Task<> searchProducts(QString text);

    // One more of the product's line, or a new line of 1 at its selling price; empties the results.
    // An inactive product, whose conversion into a bill would be refused, and a product beyond
    // the last line a document may have are refused in error(); false then.
    bool addToCart(const Product &product);
    void updateQuantity(int index, double quantity) override;
    void updateItemDiscount(int index, std::optional<double> percent) override;
    void markUnreadable(int index, const QString &field, bool unreadable) override;
    void removeFromCart(int index) override;
    void setCustomer(std::optional<QString> customerId);
    void setBillDiscount(std::optional<double> percent);
    // Kept as typed.
    void setNotes(std::optional<QString> notes);

    // Checks the cart (and the limits of what may be sent) and saves it; the saved document, or
    // none with error() set. A success empties the lines, customer, discount and notes. Never raises.
    QCoro::Task<std::optional<Bill>> submit();

Q_SIGNALS:
    void changed();

private:
    bool isEditable(int index) const;

    QuotationRepository m_repository;
    IdempotencyKey m_createKey; // the document's: every try of this save is one document
    ProductRepository m_productRepository;
    AuthController &m_auth;
    RequestGeneration m_searches;
    bool m_saving = false;
    std::optional<QString> m_error;
    QList<Product> m_searchResults;
    bool m_searching = false;
    QList<CartLine> m_lines;
    std::optional<QString> m_customerId;
    std::optional<double> m_billDiscountPercent;
    std::optional<QString> m_notes;
};
