#pragma once

#include "platform/pdf/pdf_font.h"

#include <QColor>

#include <optional>

class PdfTheme;

// How text looks; what is left open comes from the enclosing style and then the document's
// theme. An explicit font wins over bold and italic; otherwise bold and italic pick one of the
// theme's four faces.
struct PdfTextStyle {
    std::optional<PdfFont> font{};
    std::optional<double> size{};
    std::optional<QColor> color{};
    std::optional<bool> bold{};
    std::optional<bool> italic{};

    // This style with whatever over sets replaced.
    PdfTextStyle merged(const PdfTextStyle &over) const;

    friend bool operator==(const PdfTextStyle &, const PdfTextStyle &) = default;
};

// A style with nothing left open.
struct PdfResolvedTextStyle {
    PdfFont font;
    double size;
    QColor color;

    static PdfResolvedTextStyle resolve(const PdfTextStyle &style, const PdfTheme &theme);
};
