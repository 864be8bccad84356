#include "core/billing/cart_editor.h"

#include "core/common/paise.h"

using InputLimits::FieldProblem;
using InputLimits::NumberKind;

std::optional<FieldProblem> CartEditor::lineProblem(int index) const
{
    const QList<CartLine> &lines = cartLines();
    if (index < 0 || index >= lines.size())
        return std::nullopt;
    const CartLine &line = lines[index];
    if (!line.unreadableFields.isEmpty())
        return FieldProblem{line.unreadableFields.first(), QStringLiteral("Enter a number.")};
    if (line.quantity > 0) {
        if (const std::optional<QString> problem = InputLimits::numberProblem(line.quantity, NumberKind::quantity))
            return FieldProblem{QStringLiteral("Qty"), *problem};
    }
    if (line.itemDiscountPercent) {
        if (const std::optional<QString> problem =
                InputLimits::numberProblem(*line.itemDiscountPercent, NumberKind::percent))
            return FieldProblem{QStringLiteral("Disc %"), *problem};
    }
    return std::nullopt;
}

bool CartEditor::markUnreadableOn(CartLine &line, const QString &field, bool unreadable)
{
    if (line.unreadableFields.contains(field) == unreadable)
        return false;
    if (unreadable)
        line.unreadableFields.append(field);
    else
        line.unreadableFields.removeAll(field);
    return true;
}

std::optional<QString> CartEditor::cartProblemText() const
{
    const QList<CartLine> &lines = cartLines();
    if (const std::optional<QString> tooMany = InputLimits::lineCountProblem(lines.size()))
        return tooMany;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (const std::optional<FieldProblem> problem = lineProblem(int(i)))
            return problem->textForLine(lines[i].productName);
    }
    return std::nullopt;
}

double CartEditor::lineAmount(const CartLine &line)
{
    const double gross = line.unitPrice * line.quantity;
    return gross - line.itemDiscountPercent.value_or(0) / 100 * gross;
}

double CartEditor::estimatedSubtotal() const
{
    return sumRupees(cartLines(), &CartEditor::lineAmount);
}
