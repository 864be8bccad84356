#pragma once

#include "platform/pdf/pdf_edge_insets.h"

#include <QSizeF>

#include <limits>

// Layout compares lengths in points with this much slack, so rounding never breaks a line or a page.
constexpr double pdfLayoutTolerance = 1e-6;

// The sizes a parent allows a child, in points. A maximum may be infinite (unbounded).
struct PdfConstraints {
    static constexpr double unbounded = std::numeric_limits<double>::infinity();

    double minWidth = 0;
    double maxWidth = unbounded;
    double minHeight = 0;
    double maxHeight = unbounded;

    static PdfConstraints loose(double maxWidth, double maxHeight = unbounded);

    bool hasBoundedWidth() const { return maxWidth < unbounded; }
    bool hasBoundedHeight() const { return maxHeight < unbounded; }

    // The nearest size within these constraints.
    QSizeF constrain(const QSizeF &size) const;
    // The constraints left for content inside the given insets.
    PdfConstraints deflate(const PdfEdgeInsets &insets) const;
    // The same maxima without minima.
    PdfConstraints loosened() const;

    friend bool operator==(const PdfConstraints &, const PdfConstraints &) = default;
};
