#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QRectF>

#include <optional>
#include <vector>

class PdfTheme;
class QPainter;

// Draws in points on a painter whose device counts in PdfMetricDevice units, so that text is
// drawn by the same font engine, at the same size, as it was measured.
class PdfPainter {
public:
    PdfPainter(QPainter &painter, const PdfTheme &theme);

    const PdfTheme &theme() const { return m_theme; }

    void fillRect(const QRectF &rect, const QColor &color);
    void fillPath(const QPainterPath &path, const QColor &color);
    void strokePath(const QPainterPath &path, double width, const QColor &color);
    void drawLine(const QPointF &from, const QPointF &to, double width, const QColor &color);
    void drawImage(const QRectF &target, const QImage &image, const QRectF &source);
    // One line of text in one font, its baseline starting at origin.
    void drawText(const QPointF &origin, const QString &text, const QFont &font, const QColor &color);

    // Limits drawing to a rectangle (rounded by radius) until the matching popClip().
    void pushClip(const QRectF &rect, double radius = 0);
    void popClip();

private:
    // The font and pen colour last given to the painter, so that a table of thousands of cells
    // in one font and colour sets them once; a clip's restore brings back the ones before it.
    struct TextState {
        std::optional<QFont> font;
        std::optional<QColor> color;
    };

    QPainterPath toDevice(const QPainterPath &path) const;

    QPainter &m_painter;
    const PdfTheme &m_theme;
    TextState m_text;
    std::vector<TextState> m_savedText;
};
