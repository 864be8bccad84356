#include "core/billing/cart_editor.h"

#include "core/common/paise.h"

double CartEditor::lineAmount(const CartLine &line)
{
    const double gross = line.unitPrice * line.quantity;
    return gross - line.itemDiscountPercent.value_or(0) / 100 * gross;
}

double CartEditor::estimatedSubtotal() const
{
    return sumRupees(cartLines(), &CartEditor::lineAmount);
}
