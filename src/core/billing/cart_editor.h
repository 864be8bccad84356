#pragma once

#include "core/billing/bill_models.h"
#include "core/common/input_limits.h"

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
    // Whether the text typed into the line's field (its label, "Price") is not a number; see
    // CartLine::unreadableFields.
    virtual void markUnreadable(int index, const QString &field, bool unreadable) = 0;

    // Why the line at index cannot be sent as it stands (its row shows it under its fields);
    // none while it can: a field whose text is not a number first, then what the limits refuse.
    // A quantity of 0 or less is left to the submit's own refusal, which names the product.
    virtual std::optional<InputLimits::FieldProblem> lineProblem(int index) const;

    // A line's price × quantity less its own discount: no bill discount, no tax.
    static double lineAmount(const CartLine &line);
    // The sum of the lines' amounts, shown before the back-end has priced the cart.
    double estimatedSubtotal() const;

protected:
    ~CartEditor() = default;

    // Marks or clears the field on the line; whether that changed anything.
    static bool markUnreadableOn(CartLine &line, const QString &field, bool unreadable);

    // The first line that cannot be sent, in the words of the form's error: too many lines, or
    // the line named with its field's problem.
    std::optional<QString> cartProblemText() const;
};
