#include "platform/pdf/pdf_elements.h"

#include "platform/pdf/code128_error.h"
#include "platform/pdf/code128_symbol.h"
#include "platform/pdf/pdf_align_node.h"
#include "platform/pdf/pdf_box_node.h"
#include "platform/pdf/pdf_code128_node.h"
#include "platform/pdf/pdf_error.h"
#include "platform/pdf/pdf_expanded_node.h"
#include "platform/pdf/pdf_flex_node.h"
#include "platform/pdf/pdf_gap_node.h"
#include "platform/pdf/pdf_image_node.h"
#include "platform/pdf/pdf_rule_node.h"
#include "platform/pdf/pdf_table_node.h"
#include "platform/pdf/pdf_text_node.h"
#include "platform/pdf/pdf_wrap_node.h"

namespace {

// The start of a value for a message: a refused value can be any length.
QString excerpt(const QString &value)
{
    constexpr qsizetype shown = 40;
    if (value.size() <= shown)
        return value;
    const qsizetype cut = value.at(shown - 1).isHighSurrogate() ? shown - 1 : shown;
    return value.left(cut) + QChar(0x2026);
}

} // namespace

namespace pdf {

PdfElement text(const QString &text, const PdfTextStyle &style, const PdfTextOptions &options)
{
    return PdfElement(std::make_shared<PdfTextNode>(std::vector<PdfTextSpan>{{text, {}}}, style, options));
}

PdfElement richText(std::vector<PdfTextSpan> spans, const PdfTextStyle &style, const PdfTextOptions &options)
{
    return PdfElement(std::make_shared<PdfTextNode>(std::move(spans), style, options));
}

PdfElement column(std::vector<PdfElement> children, const PdfFlexOptions &options)
{
    return PdfElement(std::make_shared<PdfFlexNode>(PdfFlexNode::Direction::Column, std::move(children), options));
}

PdfElement row(std::vector<PdfElement> children, const PdfFlexOptions &options)
{
    return PdfElement(std::make_shared<PdfFlexNode>(PdfFlexNode::Direction::Row, std::move(children), options));
}

PdfElement expanded(PdfElement child, double flex)
{
    return PdfElement(std::make_shared<PdfExpandedNode>(std::move(child), flex));
}

PdfElement gap(double size)
{
    return PdfElement(std::make_shared<PdfGapNode>(size));
}

PdfElement box(const PdfBoxStyle &style, PdfElement child)
{
    return PdfElement(std::make_shared<PdfBoxNode>(style, std::move(child)));
}

PdfElement align(PdfAlignment alignment, PdfElement child)
{
    return PdfElement(std::make_shared<PdfAlignNode>(alignment, std::move(child)));
}

PdfElement rule(double thickness, const QColor &color)
{
    return PdfElement(std::make_shared<PdfRuleNode>(thickness, color));
}

PdfElement image(const QByteArray &bytes, const PdfImageOptions &options)
{
    return PdfElement(std::make_shared<PdfImageNode>(bytes, options));
}

PdfElement code128(const QString &value, std::optional<double> height, const QColor &color)
{
    try {
        return PdfElement(std::make_shared<PdfCode128Node>(Code128Symbol::encode(value), height, color));
    } catch (const Code128Error &error) {
        throw PdfError(QStringLiteral("\"%1\" cannot be drawn as Code 128: %2").arg(excerpt(value), error.message()));
    }
}

PdfElement wrap(std::vector<PdfElement> children, const PdfWrapOptions &options)
{
    return PdfElement(std::make_shared<PdfWrapNode>(std::move(children), options));
}

PdfElement table(PdfTable table)
{
    return PdfElement(std::make_shared<PdfTableNode>(std::move(table)));
}

} // namespace pdf
