#pragma once

#include "platform/pdf/pdf_alignment.h"
#include "platform/pdf/pdf_border.h"
#include "platform/pdf/pdf_edge_insets.h"

#include <QColor>

#include <optional>

// A box around a child: outer margin, padding, fill, border and rounded corners. Without a
// fixed size a box is as large as its child and padding; fillWidth makes it as wide as the
// space it stands in. The child gets the box's inner size unless an alignment places it.
struct PdfBoxStyle {
    std::optional<double> width{}; // fixed outer width, margin excluded
    std::optional<double> height{}; // fixed outer height, margin excluded
    bool fillWidth = false;
    PdfEdgeInsets margin{};
    PdfEdgeInsets padding{};
    std::optional<QColor> fill{};
    PdfBorder border{};
    double radius = 0;
    std::optional<PdfAlignment> alignment{};
    // Content that overflows the box is cut off at its edge.
    bool clip = false;
};
