#pragma once

enum class PdfTextAlign { Left, Center, Right };

// How a paragraph is set. A paragraph is as wide as its longest line; align places the lines
// within that width. To place the paragraph itself, align it (pdf::align, a column's cross axis,
// a table cell's alignment).
struct PdfTextOptions {
    PdfTextAlign align = PdfTextAlign::Left;
    // At most this many lines (0: no limit). The last line kept runs on unwrapped and is cut
    // off at the edge, without an ellipsis.
    int maxLines = 0;
    // Lines break at word boundaries (inside a word that is wider than the line); otherwise
    // only at line feeds, and lines wider than the space are cut off.
    bool wrap = true;
};
