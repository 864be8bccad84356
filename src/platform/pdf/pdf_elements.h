#pragma once

#include "platform/pdf/pdf_alignment.h"
#include "platform/pdf/pdf_box_style.h"
#include "platform/pdf/pdf_element.h"
#include "platform/pdf/pdf_flex_options.h"
#include "platform/pdf/pdf_image_options.h"
#include "platform/pdf/pdf_table.h"
#include "platform/pdf/pdf_text_options.h"
#include "platform/pdf/pdf_text_span.h"
#include "platform/pdf/pdf_text_style.h"
#include "platform/pdf/pdf_wrap_options.h"

#include <QByteArray>
#include <QColor>
#include <QString>

#include <optional>
#include <vector>

// The elements of a PDF page. Measures are points. A document is flows of elements:
//
//     PdfDocument document;
//     document.addFlow({.format = PdfPageFormat::a4().withMargin(32),
//                       .content = {pdf::text("Title", {.size = 18, .bold = true}), pdf::gap(12),
//                                   pdf::row({pdf::expanded(left), right}, {.mainAxis = PdfMainAxis::SpaceBetween})},
//                       .footer = [](const PdfPageContext &page) { return pdf::text(QString::number(page.pageNumber)); }});
//     const QByteArray bytes = document.save();
namespace pdf {

// A paragraph in one style.
PdfElement text(const QString &text, const PdfTextStyle &style = {}, const PdfTextOptions &options = {});
// A paragraph of spans, each over the paragraph's style.
PdfElement richText(std::vector<PdfTextSpan> spans, const PdfTextStyle &style = {},
                    const PdfTextOptions &options = {});

// Children top to bottom; in a page flow a column continues on the next page between children.
PdfElement column(std::vector<PdfElement> children, const PdfFlexOptions &options = {});
// Children left to right.
PdfElement row(std::vector<PdfElement> children, const PdfFlexOptions &options = {});
// A child of a row or column that takes its share of the free length.
PdfElement expanded(PdfElement child, double flex = 1);
// Fixed space along a row's or column's main axis.
PdfElement gap(double size);

PdfElement box(const PdfBoxStyle &style, PdfElement child = {});
PdfElement align(PdfAlignment alignment, PdfElement child);
// A horizontal line across the whole width.
PdfElement rule(double thickness, const QColor &color);
// A PNG or JPEG picture; raises PdfError when the bytes are not a readable image.
PdfElement image(const QByteArray &bytes, const PdfImageOptions &options = {});
// Code 128 bars without text; raises PdfError when the value cannot be encoded.
PdfElement code128(const QString &value, std::optional<double> height = std::nullopt,
                   const QColor &color = Qt::black);
PdfElement wrap(std::vector<PdfElement> children, const PdfWrapOptions &options = {});
PdfElement table(PdfTable table);

} // namespace pdf
