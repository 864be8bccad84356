#include "core/billing/cart_editor.h"

double CartEditor::lineAmount(const CartLine &line)
{
    const double gross = line.unitPrice * line.quantity;
    return gross - line.itemDiscountPercent.value_or(0) / 100 * gross;
}

double CartEditor::estimatedSubtotal() const
{
    double sum = 0;
    for (const CartLine &line : cartLines())
        sum += lineAmount(line);
    return sum;
}
