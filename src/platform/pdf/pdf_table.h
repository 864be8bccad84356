#pragma once

#include "platform/pdf/pdf_alignment.h"
#include "platform/pdf/pdf_border.h"
#include "platform/pdf/pdf_edge_insets.h"
#include "platform/pdf/pdf_element.h"

#include <QColor>

#include <optional>
#include <vector>

// How wide a table column is: as wide as its widest content (natural), a number of points
// (fixed), or a share of the width that natural and fixed columns leave (relative).
struct PdfColumnWidth {
    enum class Kind { Natural, Fixed, Relative };

    Kind kind = Kind::Natural;
    double value = 0;

    static PdfColumnWidth natural() { return {Kind::Natural, 0}; }
    static PdfColumnWidth fixed(double points) { return {Kind::Fixed, points}; }
    static PdfColumnWidth relative(double flex) { return {Kind::Relative, flex}; }
};

// One cell: its content, placed in the cell (inside the row's padding) by alignment.
struct PdfTableCell {
    PdfTableCell(PdfElement content, PdfAlignment alignment = PdfAlignment::centerLeft())
        : content(std::move(content))
        , alignment(alignment)
    {
    }

    PdfElement content;
    PdfAlignment alignment;
};

// One row: as tall as its tallest cell; never split between pages.
struct PdfTableRow {
    std::vector<PdfTableCell> cells{};
    std::optional<QColor> fill{};
    PdfEdgeInsets padding{};
    // A header row: shown again at the top of every further page the table runs over. Only
    // rows at the very start of a table repeat.
    bool repeat = false;
};

// The lines of a table: its four outer edges and the lines between rows and between columns.
struct PdfTableBorder {
    PdfBorderSide top{};
    PdfBorderSide bottom{};
    PdfBorderSide left{};
    PdfBorderSide right{};
    PdfBorderSide horizontalInside{};
    PdfBorderSide verticalInside{};

    static PdfTableBorder all(double width, const QColor &color);
};

// A table. Columns without an entry in columnWidths take defaultColumnWidth. A full-width table
// spreads any spare width over its natural columns in proportion to their widths; otherwise it
// is as wide as its columns. Columns that do not fit shrink, the widest content first, down to
// their longest words. A cell never breaks a word between characters: content wider than its
// cell starts at the cell's leading edge and is cut off at the other.
struct PdfTable {
    std::vector<PdfTableRow> rows{};
    std::vector<PdfColumnWidth> columnWidths{};
    PdfColumnWidth defaultColumnWidth = PdfColumnWidth::natural();
    bool fullWidth = true;
    PdfTableBorder border{};
};
