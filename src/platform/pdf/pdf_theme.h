#pragma once

#include "platform/pdf/pdf_font.h"

#include <QColor>

// The faces, size and colour that text gets when its style leaves them open.
class PdfTheme {
public:
    PdfTheme(PdfFont base, PdfFont bold, PdfFont italic, PdfFont boldItalic, double fontSize = 12,
             QColor color = Qt::black);

    // The engine's own theme: the Inter faces compiled into the program (Regular and Bold,
    // italic served upright by the same faces), 12 points, black. Raises PdfError when the
    // faces cannot be read.
    static PdfTheme standard();

    const PdfFont &font(bool bold, bool italic) const;
    double fontSize() const { return m_fontSize; }
    QColor color() const { return m_color; }

    // Identifies the theme's content: layouts cached under one theme are not reused under
    // another. Copies keep it.
    quint64 serial() const { return m_serial; }

private:
    PdfFont m_base;
    PdfFont m_bold;
    PdfFont m_italic;
    PdfFont m_boldItalic;
    double m_fontSize;
    QColor m_color;
    quint64 m_serial;
};
