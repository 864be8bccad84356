#pragma once

#include "core/barcodes/barcode_models.h"
#include "platform/pdf/pdf_document.h"

#include <QByteArray>
#include <QList>

// A4 sheets of stick-on labels, three across and seven down: the bars, the value and, for a
// linked barcode, the product's name. One label per entry, in the order given. Raises PdfError
// (Code128Error) when a value cannot be drawn as Code 128.
PdfDocument buildBarcodeLabelSheet(const QList<BarcodeEntry> &entries);

// The first page of the document as a PNG at 150 dpi; later pages are left out. Raises PdfError
// when the document cannot be written, drawn or encoded.
QByteArray rasterizeFirstPageToPng(const PdfDocument &document);
