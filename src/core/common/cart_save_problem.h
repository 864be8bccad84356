#pragma once

#include "core/common/input_limits.h"

#include <QList>
#include <QString>

#include <optional>

// The first reason a document's cart cannot be saved, in the words of the form's error: no lines
// (emptyText), a line left without a quantity (named), the lines beyond the limits
// (limitsProblem), the rest of the form (formProblem), then notes that are too long. Line is any
// cart line with a productName and a quantity.
template <typename Line>
std::optional<QString> cartSaveProblem(const QList<Line> &lines, const QString &emptyText,
                                       const std::optional<QString> &limitsProblem,
                                       const std::optional<QString> &formProblem, const std::optional<QString> &notes)
{
    if (lines.isEmpty())
        return emptyText;
    for (const Line &line : lines) {
        if (line.quantity <= 0)
            return QStringLiteral("Enter a quantity for \"%1\", or remove it from the cart.").arg(line.productName);
    }
    if (limitsProblem)
        return limitsProblem;
    if (formProblem)
        return formProblem;
    if (notes)
        return InputLimits::textFieldProblem(QStringLiteral("Notes"), *notes, InputLimits::TextKind::note);
    return std::nullopt;
}
