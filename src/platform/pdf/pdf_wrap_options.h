#pragma once

// Space between the items of a wrap: across a row, and between rows.
struct PdfWrapOptions {
    double spacing = 0;
    double runSpacing = 0;
};
