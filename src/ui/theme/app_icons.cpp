#include "ui/theme/app_icons.h"

#include "ui/theme/app_fonts.h"
#include "ui/theme/ligature_icon_engine.h"

#include <QPainter>
#include <QRectF>
#include <QTextLayout>

#include <algorithm>

QString AppIcons::family(Style style)
{
    switch (style) {
    case Style::Outlined:
        return QStringLiteral("Material Icons Outlined");
    case Style::Rounded:
        return QStringLiteral("Material Icons Round");
    case Style::Filled:
        break;
    }
    return QStringLiteral("Material Icons");
}

QFont AppIcons::font(Style style, int pixelSize)
{
    AppFonts::registerIconFace(family(style));
    QFont font(family(style));
    font.setPixelSize(std::max(1, pixelSize));
    // A missing ligature must not be drawn from another font's letters.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

void AppIcons::paint(QPainter *painter, const QRectF &rect, const QString &name, const QColor &color,
                     Style style)
{
    const int size = int(std::min(rect.width(), rect.height()));
    if (size <= 0 || name.isEmpty())
        return;

    QTextLayout layout(name, font(style, size));
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();

    // The font shapes a known name into one glyph; anything else is not an icon.
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1 || runs.first().glyphIndexes().size() != 1)
        return;

    // The icon fonts have an em-square line box: ascent one em, no descent.
    const QPointF origin(rect.center().x() - line.naturalTextWidth() / 2.0,
                         rect.center().y() - line.height() / 2.0);
    painter->save();
    painter->setPen(color);
    layout.draw(painter, origin);
    painter->restore();
}

QPixmap AppIcons::pixmap(const QString &name, int size, const QColor &color, Style style, qreal devicePixelRatio)
{
    const int pixels = std::max(1, qRound(size * devicePixelRatio));
    QPixmap pixmap(pixels, pixels);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::TextAntialiasing);
        paint(&painter, QRectF(0, 0, pixels, pixels), name, color, style);
    }
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QIcon AppIcons::icon(const QString &name, const QColor &color, Style style, const QColor &disabledColor)
{
    QColor disabled = disabledColor;
    if (!disabled.isValid()) {
        disabled = color;
        disabled.setAlphaF(color.alphaF() * 0.38);
    }
    return QIcon(new LigatureIconEngine(name, style, color, disabled));
}
