#include "core/barcodes/barcode_pdf_builder.h"

#include "platform/pdf/pdf_elements.h"
#include "platform/pdf/pdf_error.h"
#include "platform/printing/printing_plugin.h"

namespace {

constexpr double pageMargin = 20;
constexpr double labelWidth = 160;
constexpr double labelHeight = 100;
constexpr double labelSpacing = 8;
constexpr double labelPadding = 8;
constexpr double borderWidth = 0.5;
constexpr double barsToText = 4;
constexpr double valueSize = 9;
constexpr double nameSize = 8;
constexpr double pngDpi = 150;

const QColor borderGrey(0xBD, 0xBD, 0xBD);
const QColor nameGrey(0x61, 0x61, 0x61);

PdfElement barcodeLabel(const BarcodeEntry &entry)
{
    // The bars take whatever height the texts leave, so a label without a name has taller bars.
    std::vector<PdfElement> content{
        pdf::expanded(pdf::code128(entry.value)),
        pdf::gap(barsToText),
        pdf::text(entry.value, {.size = valueSize}),
    };
    if (entry.productName)
        content.push_back(pdf::text(*entry.productName, {.size = nameSize, .color = nameGrey},
                                    {.align = PdfTextAlign::Center, .maxLines = 1, .wrap = false}));
    const PdfBoxStyle box{
        .width = labelWidth,
        .height = labelHeight,
        .padding = PdfEdgeInsets::all(labelPadding),
        .border = PdfBorder::all(borderWidth, borderGrey),
        .clip = true,
    };
    return pdf::box(box, pdf::column(std::move(content),
                                     {.mainAxis = PdfMainAxis::Center, .crossAxis = PdfCrossAxis::Center}));
}

} // namespace

PdfDocument buildBarcodeLabelSheet(const QList<BarcodeEntry> &entries)
{
    std::vector<PdfElement> labels;
    labels.reserve(std::size_t(entries.size()));
    for (const BarcodeEntry &entry : entries)
        labels.push_back(barcodeLabel(entry));
    PdfDocument document;
    document.addFlow({.format = PdfPageFormat::a4().withMargin(pageMargin),
                      .content = {pdf::wrap(std::move(labels), {.spacing = labelSpacing, .runSpacing = labelSpacing})}});
    return document;
}

QByteArray rasterizeFirstPageToPng(const PdfDocument &document)
{
    PrintingPlugin *printing = PrintingPlugin::load();
    if (!printing)
        throw PdfError(QStringLiteral("The PDF renderer could not be loaded."));
    return printing->firstPageAsPng(document.save(), pngDpi);
}
