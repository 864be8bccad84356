#include "platform/pdf/pdf_text_node.h"

#include "platform/pdf/pdf_constraints.h"
#include "platform/pdf/pdf_page_cursor.h"
#include "platform/pdf/pdf_painter.h"
#include "platform/pdf/pdf_resolved_font.h"
#include "platform/pdf/pdf_theme.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

bool isSpace(QChar c)
{
    return c.isSpace() && c != QChar::LineFeed;
}

// Separators inside a number ("2.00", "1,000", "12/03"); a line may not break after one when
// digits stand on both sides.
bool isNumberSeparator(QChar c)
{
    switch (c.unicode()) {
    case u'.':
    case u',':
    case u':':
    case u';':
    case u'/':
        return true;
    default:
        return false;
    }
}

// Marks and joiners belong to the letter before them, and a space between two words of a
// script stays in that script's run when its face has one.
bool staysInRun(char32_t character, const PdfResolvedFont &face)
{
    if (character == 0x200C || character == 0x200D)
        return true;
    switch (QChar::category(character)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    case QChar::Separator_Space:
        return &face.faceFor(character) == &face;
    default:
        return false;
    }
}

} // namespace

PdfTextNode::PdfTextNode(std::vector<PdfTextSpan> spans, PdfTextStyle style, PdfTextOptions options)
    : m_style(std::move(style))
    , m_options(options)
{
    std::vector<std::pair<int, PdfTextStyle>> starts;
    for (PdfTextSpan &span : spans) {
        QString text = std::move(span.text);
        text.remove(QLatin1Char('\r'));
        if (text.isEmpty())
            continue;
        starts.emplace_back(int(m_text.size()), m_style.merged(span.style));
        m_text += text;
    }
    if (starts.size() == 1)
        m_style = std::move(starts.front().second);
    else if (starts.size() > 1)
        m_spanStarts = std::move(starts);
}

const PdfTextNode::Prepared &PdfTextNode::prepare(const PdfTheme &theme) const
{
    if (m_prepared && m_prepared->theme == theme.serial())
        return *m_prepared;

    Prepared prepared{theme.serial(), {}, {}, {}, std::nullopt};
    const auto addRun = [&](int start, int end, const PdfTextStyle &style) {
        const PdfResolvedTextStyle resolved = PdfResolvedTextStyle::resolve(style, theme);
        const PdfResolvedFont &styled = PdfResolvedFont::get(resolved.font, resolved.size);
        // Characters the style's face lacks (a name in Devanagari) go to a face that has them,
        // a run of text at a time, so that the script is shaped whole in its own face.
        const PdfResolvedFont *face = &styled;
        int runStart = start;
        for (int i = start; i < end;) {
            char32_t character = m_text.at(i).unicode();
            int length = 1;
            if (QChar::isHighSurrogate(character) && i + 1 < end && m_text.at(i + 1).isLowSurrogate()) {
                character = QChar::surrogateToUcs4(m_text.at(i), m_text.at(i + 1));
                length = 2;
            }
            if (!staysInRun(character, *face)) {
                const PdfResolvedFont *wanted = &styled.faceFor(character);
                if (wanted != face) {
                    if (i > runStart)
                        prepared.runs.push_back({runStart, i, face, resolved.color});
                    face = wanted;
                    runStart = i;
                }
            }
            i += length;
        }
        prepared.runs.push_back({runStart, end, face, resolved.color});
    };
    if (m_spanStarts.empty())
        addRun(0, int(m_text.size()), m_style);
    for (size_t i = 0; i < m_spanStarts.size(); ++i) {
        const auto &[start, style] = m_spanStarts[i];
        addRun(start, i + 1 < m_spanStarts.size() ? m_spanStarts[i + 1].first : int(m_text.size()), style);
    }
    int start = 0;
    while (true) {
        const qsizetype feed = m_text.indexOf(QChar::LineFeed, start);
        const int end = feed < 0 ? int(m_text.size()) : int(feed);
        prepared.paragraphs.emplace_back(start, end);
        if (feed < 0)
            break;
        start = end + 1;
    }
    m_prepared = std::move(prepared);
    for (const auto &[pStart, pEnd] : m_prepared->paragraphs)
        m_prepared->paragraphWidths.push_back(measure(*m_prepared, pStart, pEnd));
    return *m_prepared;
}

double PdfTextNode::measure(const Prepared &prepared, int start, int end) const
{
    double width = 0;
    for (const Run &run : prepared.runs) {
        const int a = std::max(start, run.start);
        const int b = std::min(end, run.end);
        if (a < b)
            width += run.font->advance(QStringView(m_text).mid(a, b - a));
    }
    return width;
}

PdfTextNode::Line PdfTextNode::makeLine(const Prepared &prepared, int start, int end,
                                        std::optional<double> knownWidth) const
{
    while (end > start && isSpace(m_text.at(end - 1))) {
        --end;
        knownWidth.reset();
    }
    double ascent = 0;
    double below = 0;
    for (const Run &run : prepared.runs) {
        // An empty line takes the height of the style it stands in.
        const bool inLine = start < end ? run.start < end && run.end > start
                                        : run.start <= start && (start < run.end || &run == &prepared.runs.back());
        if (!inLine)
            continue;
        ascent = std::max(ascent, run.font->ascent());
        below = std::max(below, run.font->lineHeight() - run.font->ascent());
    }
    return {start, end, knownWidth ? *knownWidth : measure(prepared, start, end), ascent, ascent + below};
}

std::vector<int> PdfTextNode::breakOpportunities(int start, int end) const
{
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, m_text.mid(start, end - start));
    std::vector<int> stops;
    for (qsizetype p = breaks.toNextBoundary(); p > 0; p = breaks.toNextBoundary()) {
        const int stop = start + int(p);
        // Qt's breaker lets a number that starts the text break after its first digit
        // ("2.|00", "1,|000"), so a table column could be squeezed to "2." and wrap a quantity.
        if (stop < end && stop - 2 >= start && m_text.at(stop).isDigit() && isNumberSeparator(m_text.at(stop - 1))
            && m_text.at(stop - 2).isDigit())
            continue;
        stops.push_back(stop);
    }
    return stops;
}

void PdfTextNode::wrapParagraph(const Prepared &prepared, int start, int end, double maxWidth, size_t mostLines,
                                Few<Line> &lines) const
{
    const auto full = [&lines, mostLines] { return size_t(lines.size()) >= mostLines; };
    const std::vector<int> stops = breakOpportunities(start, end);
    int lineStart = start;
    double lineWidth = 0;
    int segmentStart = start;
    for (const int segmentEnd : stops) {
        int trimmedEnd = segmentEnd;
        while (trimmedEnd > segmentStart && isSpace(m_text.at(trimmedEnd - 1)))
            --trimmedEnd;
        const double word = measure(prepared, segmentStart, trimmedEnd);
        if (lineStart < segmentStart && lineWidth + word > maxWidth + pdfLayoutTolerance) {
            lines.push_back(makeLine(prepared, lineStart, segmentStart));
            if (full())
                return;
            lineStart = segmentStart;
            lineWidth = 0;
        }
        if (lineStart == segmentStart && word > maxWidth + pdfLayoutTolerance) {
            // A word wider than the line breaks between characters, each line taking as many
            // as fit and at least one. Measuring every prefix took seconds for a word of a
            // megabyte; the search starts from the length of the line before, which the next
            // line of the same word usually repeats.
            QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, m_text.mid(segmentStart, trimmedEnd - segmentStart));
            std::vector<int> ends;
            for (qsizetype p = graphemes.toNextBoundary(); p > 0; p = graphemes.toNextBoundary())
                ends.push_back(segmentStart + int(p));
            const auto fits = [&](int from, size_t to) {
                return measure(prepared, from, ends[to]) <= maxWidth + pdfLayoutTolerance;
            };
            const size_t none = ends.size();
            int chunkStart = segmentStart;
            size_t previous = 1; // graphemes on the line before
            for (size_t first = 0; first < ends.size();) {
                // lo fits (or is the chunk's first grapheme); hi is the first known not to fit.
                size_t lo = first;
                size_t hi = none;
                const size_t guess = std::min(first + previous - 1, ends.size() - 1);
                if (guess > first)
                    (fits(chunkStart, guess) ? lo : hi) = guess;
                if (hi == none) {
                    for (size_t step = 1;; step *= 2) {
                        const size_t probe = std::min(lo + step, ends.size() - 1);
                        if (probe <= lo)
                            break;
                        if (!fits(chunkStart, probe)) {
                            hi = probe;
                            break;
                        }
                        lo = probe;
                    }
                    if (hi == none)
                        break; // the rest of the word fits
                } else {
                    for (size_t step = 1;; step *= 2) {
                        const size_t probe = hi - std::min(step, hi - lo);
                        if (probe <= lo)
                            break;
                        if (fits(chunkStart, probe)) {
                            lo = probe;
                            break;
                        }
                        hi = probe;
                    }
                }
                while (hi - lo > 1) {
                    const size_t middle = lo + (hi - lo) / 2;
                    (fits(chunkStart, middle) ? lo : hi) = middle;
                }
                lines.push_back(makeLine(prepared, chunkStart, ends[lo]));
                if (full())
                    return;
                chunkStart = ends[lo];
                previous = lo - first + 1;
                first = lo + 1;
            }
            lineStart = chunkStart;
            lineWidth = measure(prepared, chunkStart, segmentEnd);
        } else {
            lineWidth += measure(prepared, segmentStart, segmentEnd);
        }
        segmentStart = segmentEnd;
    }
    lines.push_back(makeLine(prepared, lineStart, end));
}

PdfTextNode::Line PdfTextNode::overflowingLine(const Prepared &prepared, int start, int end, double maxWidth) const
{
    // Only as much as reaches past the edge is kept (its start, or its end when the line is
    // right-aligned): a pasted megabyte of a name was measured and drawn whole on every paint.
    constexpr int keptWhole = 1024;
    const bool fromEnd = m_options.align == PdfTextAlign::Right;
    for (int count = keptWhole; count < end - start; count *= 2) {
        int a = fromEnd ? end - count : start;
        int b = fromEnd ? end : start + count;
        while (a > start && (m_text.at(a).isLowSurrogate() || m_text.at(a).isMark()))
            --a;
        while (b < end && (m_text.at(b).isLowSurrogate() || m_text.at(b).isMark()))
            ++b;
        Line line = makeLine(prepared, a, b);
        if (line.width > maxWidth + pdfLayoutTolerance)
            return line;
    }
    return makeLine(prepared, start, end);
}

const PdfTextNode::Layout &PdfTextNode::computeLayout(const PdfTheme &theme, const PdfConstraints &constraints) const
{
    if (const Layout *cached = m_cache.find(theme.serial(), constraints))
        return *cached;

    const Prepared &prepared = prepare(theme);
    const double maxWidth = constraints.maxWidth;
    const size_t maxLines = m_options.maxLines > 0 ? size_t(m_options.maxLines) : SIZE_MAX;
    Layout layout;
    for (qsizetype p = 0; p < prepared.paragraphs.size(); ++p) {
        if (size_t(layout.lines.size()) >= maxLines) {
            layout.clipped = true;
            break;
        }
        const auto [start, end] = prepared.paragraphs[p];
        const size_t room = maxLines - size_t(layout.lines.size());
        Few<Line> lines;
        if (prepared.paragraphWidths[p] <= maxWidth + pdfLayoutTolerance)
            lines.push_back(makeLine(prepared, start, end, prepared.paragraphWidths[p]));
        else if (!m_options.wrap)
            lines.push_back(overflowingLine(prepared, start, end, maxWidth));
        else
            wrapParagraph(prepared, start, end, maxWidth, room == SIZE_MAX ? room : room + 1, lines);

        if (size_t(lines.size()) > room) {
            // The last line kept runs on to the end of its paragraph, cut off at the edge.
            lines.resize(qsizetype(room));
            lines.back() = overflowingLine(prepared, lines.back().start, end, maxWidth);
            layout.clipped = true;
        }
        layout.lines.append(lines.constData(), lines.size());
    }

    double widest = 0;
    double height = 0;
    for (const Line &line : layout.lines) {
        widest = std::max(widest, line.width);
        height += line.height;
    }
    if (widest > maxWidth + pdfLayoutTolerance)
        layout.clipped = true;
    layout.size = constraints.constrain({widest, height});
    return m_cache.store(theme.serial(), constraints, std::move(layout));
}

QSizeF PdfTextNode::layout(const PdfTheme &theme, const PdfConstraints &constraints) const
{
    return computeLayout(theme, constraints).size;
}

double PdfTextNode::maxIntrinsicWidth(const PdfTheme &theme) const
{
    const Prepared &prepared = prepare(theme);
    double widest = 0;
    for (const double width : prepared.paragraphWidths)
        widest = std::max(widest, width);
    return widest;
}

double PdfTextNode::minIntrinsicWidth(const PdfTheme &theme) const
{
    if (!m_options.wrap)
        return maxIntrinsicWidth(theme);
    const Prepared &prepared = prepare(theme);
    if (prepared.widestWord)
        return *prepared.widestWord;

    double widest = 0;
    for (const auto &[start, end] : prepared.paragraphs) {
        int segmentStart = start;
        for (const int next : breakOpportunities(start, end)) {
            int segmentEnd = next;
            while (segmentEnd > segmentStart && isSpace(m_text.at(segmentEnd - 1)))
                --segmentEnd;
            widest = std::max(widest, measure(prepared, segmentStart, segmentEnd));
            segmentStart = next;
        }
    }
    m_prepared->widestWord = widest;
    return widest;
}

void PdfTextNode::paintLine(PdfPainter &painter, const Prepared &prepared, const Line &line,
                            const QPointF &topLeft, double boxWidth) const
{
    double x = topLeft.x();
    if (m_options.align == PdfTextAlign::Center)
        x += (boxWidth - line.width) / 2;
    else if (m_options.align == PdfTextAlign::Right)
        x += boxWidth - line.width;
    const double baseline = topLeft.y() + line.ascent;
    for (const Run &run : prepared.runs) {
        const int a = std::max(line.start, run.start);
        const int b = std::min(line.end, run.end);
        if (a >= b)
            continue;
        const QStringView piece = QStringView(m_text).mid(a, b - a);
        painter.drawText({x, baseline}, piece, *run.font, run.color);
        if (b == line.end)
            break; // the line's last piece: nothing follows it
        x += run.font->advance(piece);
    }
}

void PdfTextNode::paint(PdfPainter &painter, const QPointF &origin, const PdfConstraints &constraints) const
{
    const Layout &layout = computeLayout(painter.theme(), constraints);
    const Prepared &prepared = prepare(painter.theme());
    if (layout.clipped)
        painter.pushClip(QRectF(origin, layout.size));
    double y = origin.y();
    for (const Line &line : layout.lines) {
        paintLine(painter, prepared, line, {origin.x(), y}, layout.size.width());
        y += line.height;
    }
    if (layout.clipped)
        painter.popClip();
}

void PdfTextNode::paginate(PdfPageCursor &cursor, double x, const PdfConstraints &constraints) const
{
    const Layout &layout = computeLayout(cursor.theme(), constraints);
    if (layout.size.height() <= cursor.remaining() || layout.lines.size() < 2) {
        PdfNode::paginate(cursor, x, constraints);
        return;
    }
    // Too tall for the rest of the page: continue line by line.
    for (qsizetype i = 0; i < layout.lines.size(); ++i) {
        const QSizeF size(layout.size.width(), layout.lines[i].height);
        cursor.place(x, size, [this, constraints, i](PdfPainter &painter, const QPointF &origin) {
            const Layout &laid = computeLayout(painter.theme(), constraints);
            const Line &line = laid.lines[i];
            if (laid.clipped)
                painter.pushClip(QRectF(origin, QSizeF(laid.size.width(), line.height)));
            paintLine(painter, prepare(painter.theme()), line, origin, laid.size.width());
            if (laid.clipped)
                painter.popClip();
        });
    }
}
