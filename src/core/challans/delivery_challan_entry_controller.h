#pragma once

#include "core/api/idempotency_key.h"
#include "core/challans/delivery_challan_repository.h"
#include "core/common/input_limits.h"
#include "core/common/request_generation.h"
#include "core/products/product_repository.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class AuthController;

// A new challan while it is entered: the product search, the lines (one per product, in the
// order first added), the optional customer and notes, the checks before saving and the save.
class DeliveryChallanEntryController : public QObject {
    Q_OBJECT
public:
    DeliveryChallanEntryController(DeliveryChallanRepository challans, ProductRepository products,
                                   AuthController &auth, QObject *parent = nullptr);

    bool isSaving() const { return m_saving; }
    std::optional<QString> errorMessage() const { return m_error; }
    const QList<Product> &searchResults() const { return m_results; }
    bool isSearching() const { return m_searching; }
    const QList<DeliveryChallanCartLine> &cart() const { return m_cart; }
    std::optional<QString> customerId() const { return m_customerId; }
    std::optional<QString> notes() const { return m_notes; }
    // Anything entered: a line, a customer or notes. Leaving would throw it away.
    bool holdsEntries() const;
    // Why the line's quantity cannot be sent; none while it can (0 or less is the save's own
    // refusal, which names the product).
    std::optional<InputLimits::FieldProblem> lineProblem(int index) const;

    // Runs at once. A blank query empties the results without a request. Only the latest of
    // overlapping searches replaces the results and clears the searching flag. Never raises.
    QCoro::Task<> searchProducts(QString query);
    // A product beyond the last line a challan may have is refused in errorMessage().
    void addToCart(const Product &product);
    // Below zero is kept as zero.
    void updateQuantity(int index, double quantity);
    void removeFromCart(int index);
    void setCustomer(std::optional<QString> customerId);
    void setNotes(const QString &notes);
    // The saved challan, or none when a check or the save failed (the message says why and
    // everything entered stays). Never raises.
    QCoro::Task<std::optional<DeliveryChallan>> submit();

Q_SIGNALS:
    void changed();

private:
    DeliveryChallanRepository m_challans;
    IdempotencyKey m_createKey; // the document's: every try of this save is one document
    ProductRepository m_products;
    AuthController &m_auth;
    RequestGeneration m_searches;
    bool m_saving = false;
    std::optional<QString> m_error;
    QList<Product> m_results;
    bool m_searching = false;
    QList<DeliveryChallanCartLine> m_cart;
    std::optional<QString> m_customerId;
    std::optional<QString> m_notes;
};
