#pragma once

#include "core/billing/bill_models.h"

#include <QList>

#include <optional>

// Cart lines edited in place and addressed by their index: the bill form's and those of the
// documents priced later (quotations and the like). The cart rows edit lines through it.
class CartEditor {
public:
    virtual const QList<CartLine> &cartLines() const = 0;
    // A negative quantity is stored as 0.
    virtual void updateQuantity(int index, double quantity) = 0;
    virtual void updateItemDiscount(int index, std::optional<double> percent) = 0;
    virtual void removeFromCart(int index) = 0;

    // A line's price × quantity less its own discount: no bill discount, no tax.
    static double lineAmount(const CartLine &line);
    // The sum of the lines' amounts, shown before the back-end has priced the cart.
    double estimatedSubtotal() const;

protected:
    ~CartEditor() = default;
};
