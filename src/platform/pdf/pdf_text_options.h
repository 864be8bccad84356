#pragma once

enum class PdfTextAlign { Left, Center, Right };

// How a paragraph is set. Centred or right-aligned text takes the whole width it is given;
// left-aligned text is as wide as its longest line.
struct PdfTextOptions {
    PdfTextAlign align = PdfTextAlign::Left;
    // At most this many lines (0: no limit). The last line kept runs on unwrapped and is cut
    // off at the edge, without an ellipsis.
    int maxLines = 0;
    // Lines break at word boundaries (inside a word that is wider than the line); otherwise
    // only at line feeds, and lines wider than the space are cut off.
    bool wrap = true;
};
