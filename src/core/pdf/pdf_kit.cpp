#include "core/pdf/pdf_kit.h"

#include "platform/pdf/pdf_elements.h"

#include <QHash>

namespace {

PdfFont loadFont(const QString &weight)
{
    return PdfFont::fromFile(QStringLiteral(":/fonts/Inter-%1.otf").arg(weight));
}

PdfTextAlign textAlignFor(const PdfAlignment &alignment)
{
    if (alignment.x < 0)
        return PdfTextAlign::Left;
    return alignment.x > 0 ? PdfTextAlign::Right : PdfTextAlign::Center;
}

} // namespace

PdfKit::PdfKit(PdfFont regular, PdfFont semiBold, PdfFont bold)
    : m_regular(std::move(regular))
    , m_semiBold(std::move(semiBold))
    , m_bold(std::move(bold))
    , m_document(PdfTheme(m_regular, m_bold, m_regular, m_bold))
{
}

PdfKit PdfKit::create()
{
    PdfFont regular = loadFont(QStringLiteral("Regular"));
    PdfFont semiBold = loadFont(QStringLiteral("SemiBold"));
    PdfFont bold = loadFont(QStringLiteral("Bold"));
    return PdfKit(std::move(regular), std::move(semiBold), std::move(bold));
}

PdfElement PdfKit::header(const QString &title, const QString &subtitle) const
{
    return pdf::column({
        pdf::row({pdf::box({.width = 4, .height = 24, .fill = accent}),
                  pdf::gap(10),
                  pdf::text(title, {.font = m_semiBold, .size = 19, .color = ink})},
                 {.crossAxis = PdfCrossAxis::Center}),
        // Indented so that the subtitle starts under the title text.
        pdf::box({.margin = {.left = 14, .top = 4}},
                 pdf::text(subtitle, {.font = m_regular, .size = 10, .color = muted})),
        pdf::gap(14),
        pdf::rule(1.2, line),
        pdf::gap(16),
    });
}

PdfElement PdfKit::sectionTitle(const QString &text) const
{
    return pdf::box({.padding = {.bottom = 8}}, pdf::text(text, {.font = m_semiBold, .size = 12.5, .color = heading}));
}

PdfElement PdfKit::statCard(const PdfStat &stat) const
{
    QColor valueColor = ink;
    if (stat.emphasised())
        valueColor = stat.negative() ? negative : accent;
    return pdf::box({.padding = PdfEdgeInsets::all(9),
                     .fill = card,
                     .border = PdfBorder::all(0.75, line),
                     .radius = 5},
                    pdf::column({
                        pdf::text(stat.label(), {.font = m_regular, .size = 7.5, .color = muted}),
                        pdf::gap(3),
                        pdf::text(stat.value(), {.font = m_semiBold, .size = 12.5, .color = valueColor}, {.maxLines = 1}),
                    }));
}

PdfElement PdfKit::statCards(const std::vector<PdfStat> &stats) const
{
    std::vector<PdfElement> cards;
    for (const PdfStat &stat : stats) {
        if (!cards.empty())
            cards.push_back(pdf::gap(8));
        cards.push_back(pdf::expanded(statCard(stat)));
    }
    return pdf::row(std::move(cards), {.crossAxis = PdfCrossAxis::Start});
}

PdfElement PdfKit::noteCard(const QString &text) const
{
    return pdf::box({.fillWidth = true,
                     .padding = PdfEdgeInsets::all(10),
                     .fill = shade,
                     .border = PdfBorder::all(0.75, line),
                     .radius = 4},
                    pdf::text(text, {.size = 8.5, .color = muted, .italic = true}));
}

PdfElement PdfKit::table(const QStringList &headers, const std::vector<QStringList> &rows,
                         const std::map<int, PdfAlignment> &cellAlignments, double fontSize) const
{
    const auto alignmentOf = [&cellAlignments](qsizetype column) {
        const auto found = cellAlignments.find(int(column));
        return found == cellAlignments.end() ? PdfAlignment::centerLeft() : found->second;
    };
    const auto makeRow = [&](const QStringList &texts, const PdfTextStyle &style) {
        std::vector<PdfTableCell> cells;
        for (qsizetype c = 0; c < texts.size(); ++c) {
            const PdfAlignment alignment = alignmentOf(c);
            cells.emplace_back(pdf::text(texts[c], style, {.align = textAlignFor(alignment)}), alignment);
        }
        return cells;
    };

    PdfTable table{.border = tableBorder()};
    table.rows.reserve(rows.size() + 1);
    table.rows.push_back({makeRow(headers, {.font = m_semiBold, .size = fontSize, .color = heading}), headerFill,
                          PdfEdgeInsets::all(6), true});
    // A body text that comes again in the same column (a date, a rate, a name, "0.00") shares one
    // node: style, alignment and width are the column's, so it lays out and paints the same, and
    // a year of rows no longer builds and measures a node for every cell.
    const PdfTextStyle body{.font = m_regular, .size = fontSize, .color = ink};
    std::vector<QHash<QString, PdfElement>> seen;
    for (size_t r = 0; r < rows.size(); ++r) {
        const QStringList &texts = rows[r];
        if (seen.size() < size_t(texts.size()))
            seen.resize(size_t(texts.size()));
        std::vector<PdfTableCell> cells;
        cells.reserve(size_t(texts.size()));
        for (qsizetype c = 0; c < texts.size(); ++c) {
            const PdfAlignment alignment = alignmentOf(c);
            PdfElement &node = seen[size_t(c)][texts[c]];
            if (node.isEmpty())
                node = pdf::text(texts[c], body, {.align = textAlignFor(alignment)});
            cells.emplace_back(node, alignment);
        }
        table.rows.push_back({std::move(cells), r % 2 == 1 ? std::optional<QColor>(shade) : std::nullopt,
                              PdfEdgeInsets::symmetric(6, 5), false});
    }
    return pdf::table(std::move(table));
}

PdfTableRow PdfKit::tableHeaderRow(const QStringList &cells) const
{
    PdfTableRow row{.fill = headerFill, .padding = PdfEdgeInsets::all(6)};
    const PdfTextStyle style{.font = m_semiBold, .size = 9, .color = heading};
    for (qsizetype c = 0; c < cells.size(); ++c) {
        const bool first = c == 0;
        row.cells.emplace_back(pdf::text(cells[c], style, {.align = first ? PdfTextAlign::Left : PdfTextAlign::Right}),
                               first ? PdfAlignment::centerLeft() : PdfAlignment::centerRight());
    }
    return row;
}

PdfTableRow PdfKit::tableRow(const QStringList &cells, bool zebra, bool bold) const
{
    PdfTableRow row{.fill = zebra ? std::optional<QColor>(shade) : std::nullopt,
                    .padding = PdfEdgeInsets::symmetric(6, 5)};
    const PdfTextStyle style{.font = bold ? m_bold : m_regular, .size = 9, .color = ink};
    for (qsizetype c = 0; c < cells.size(); ++c) {
        const bool first = c == 0;
        row.cells.emplace_back(pdf::text(cells[c], style, {.align = first ? PdfTextAlign::Left : PdfTextAlign::Right}),
                               first ? PdfAlignment::centerLeft() : PdfAlignment::centerRight());
    }
    return row;
}

PdfTableBorder PdfKit::tableBorder()
{
    return {.top = {0.75, edge}, .bottom = {0.75, edge}, .horizontalInside = {0.5, line}};
}

PdfFooterBuilder PdfKit::footer() const
{
    return [font = m_regular](const PdfPageContext &context) {
        return pdf::box({.fillWidth = true,
                         .margin = {.top = 8},
                         .padding = {.top = 6},
                         .border = {.top = {0.5, line}},
                         .alignment = PdfAlignment::centerRight()},
                        pdf::text(QStringLiteral("Page %1 of %2").arg(context.pageNumber).arg(context.pageCount),
                                  {.font = font, .size = 7.5, .color = faint}));
    };
}
