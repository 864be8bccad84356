#include "platform/pdf/pdf_constraints.h"

#include <algorithm>

PdfConstraints PdfConstraints::loose(double maxWidth, double maxHeight)
{
    return {0, std::max(0.0, maxWidth), 0, std::max(0.0, maxHeight)};
}

QSizeF PdfConstraints::constrain(const QSizeF &size) const
{
    return {std::clamp(size.width(), minWidth, std::max(minWidth, maxWidth)),
            std::clamp(size.height(), minHeight, std::max(minHeight, maxHeight))};
}

PdfConstraints PdfConstraints::deflate(const PdfEdgeInsets &insets) const
{
    const double h = insets.horizontal();
    const double v = insets.vertical();
    return {std::max(0.0, minWidth - h), std::max(0.0, maxWidth - h),
            std::max(0.0, minHeight - v), std::max(0.0, maxHeight - v)};
}

PdfConstraints PdfConstraints::loosened() const
{
    return {0, maxWidth, 0, maxHeight};
}
