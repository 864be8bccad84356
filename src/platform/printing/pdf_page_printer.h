#pragma once

#include "platform/printing/print_color.h"

#include <QByteArray>

class QPrinter;

// Sends the pages of a PDF document to a printer as images.
class PdfPagePrinter {
public:
    // One sheet per page (or per page of the printer's chosen range), each page fitted to the
    // printer's printable area (inside its margins) keeping its aspect and centred there,
    // rasterised at no more than 300 dpi, in 8-bit greyscale when asked. False when the printer
    // refuses to start or the range holds none of the document's pages.
    // Raises PdfError when pdf cannot be read.
    static bool print(QPrinter &printer, const QByteArray &pdf, PrintColor color);
};
