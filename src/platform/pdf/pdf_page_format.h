#pragma once

#include "platform/pdf/pdf_edge_insets.h"

// A page size and its margins, in points.
struct PdfPageFormat {
    double width = 0;
    double height = 0;
    PdfEdgeInsets margins{};

    // The standard sizes, with the margins that come with them: 2 cm for the ISO sizes,
    // 1 inch for the American ones.
    static PdfPageFormat a4();
    static PdfPageFormat a5();
    static PdfPageFormat letter();
    static PdfPageFormat legal();

    PdfPageFormat landscape() const;
    PdfPageFormat withMargins(const PdfEdgeInsets &margins) const;
    PdfPageFormat withMargin(double margin) const { return withMargins(PdfEdgeInsets::all(margin)); }

    friend bool operator==(const PdfPageFormat &, const PdfPageFormat &) = default;
};
