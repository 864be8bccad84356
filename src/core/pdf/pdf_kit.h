#pragma once

#include "core/pdf/pdf_stat.h"
#include "platform/pdf/pdf_document.h"
#include "platform/pdf/pdf_element.h"
#include "platform/pdf/pdf_flow.h"
#include "platform/pdf/pdf_font.h"
#include "platform/pdf/pdf_table.h"

#include <QColor>
#include <QStringList>

#include <map>
#include <vector>

// The common look of the report PDFs: the document with the Inter faces, and the recurring
// pieces of a page. Each builder sets its own page format and margins. One kit serves one
// document.
class PdfKit {
public:
    // The palette.
    static inline const QColor ink{0x0F, 0x17, 0x2A}; // titles, table text, plain stat values
    static inline const QColor muted{0x64, 0x74, 0x8B}; // subtitles, stat labels, notes
    static inline const QColor faint{0x94, 0xA3, 0xB8}; // footer text
    static inline const QColor accent{0x25, 0x63, 0xEB}; // header bar, emphasised stat values
    static inline const QColor negative{0xDC, 0x26, 0x26}; // emphasised negative stat values
    static inline const QColor heading{0x1D, 0x4E, 0xD8}; // section titles, table header text
    static inline const QColor headerFill{0xEF, 0xF6, 0xFF}; // table header rows
    static inline const QColor shade{0xF8, 0xFA, 0xFC}; // shaded table rows, note boxes
    static inline const QColor card{0xFF, 0xFF, 0xFF}; // stat cards
    static inline const QColor line{0xE2, 0xE8, 0xF0}; // rules, card borders, lines between rows
    static inline const QColor edge{0xCB, 0xD5, 0xE1}; // top and bottom edges of tables

    // Reads the Regular, SemiBold and Bold faces, in that order, and creates the document:
    // Regular for plain and italic text, Bold for bold and bold italic. Raises PdfError when a
    // face cannot be read.
    static PdfKit create();

    PdfDocument &document() { return m_document; }
    const PdfFont &regular() const { return m_regular; }
    const PdfFont &semiBold() const { return m_semiBold; }
    const PdfFont &bold() const { return m_bold; }

    // An accent bar and the title, the subtitle under the title, and a rule.
    PdfElement header(const QString &title, const QString &subtitle) const;
    PdfElement sectionTitle(const QString &text) const;
    // One card per stat sharing the width equally, 8 apart.
    PdfElement statCards(const std::vector<PdfStat> &stats) const;
    // A full-width shaded box with a remark.
    PdfElement noteCard(const QString &text) const;
    // A striped table whose header row repeats on every page it runs over. cellAlignments maps
    // a column (from 0) to the alignment of its header and body cells; the others are
    // centre-left. fontSize applies to header and body.
    PdfElement table(const QStringList &headers, const std::vector<QStringList> &rows,
                     const std::map<int, PdfAlignment> &cellAlignments = {}, double fontSize = 9) const;
    // A header row and a body row for tables that a builder assembles itself: the first cell
    // left-aligned, the others right-aligned; neither repeats on further pages.
    PdfTableRow tableHeaderRow(const QStringList &cells) const;
    PdfTableRow tableRow(const QStringList &cells, bool zebra, bool bold = false) const;
    // The lines of the kit's tables: top and bottom edges and lines between rows.
    static PdfTableBorder tableBorder();
    // "Page n of N", right-aligned under a rule.
    PdfFooterBuilder footer() const;

private:
    PdfKit(PdfFont regular, PdfFont semiBold, PdfFont bold);

    PdfElement statCard(const PdfStat &stat) const;

    PdfFont m_regular;
    PdfFont m_semiBold;
    PdfFont m_bold;
    PdfDocument m_document;
};
