/*
 * Paints one named ligature through AppIcons::paint, either straight onto the caller's painter or
 * into a pixmap kept in the application-wide QPixmapCache. Both paths choose the colour through
 * colorFor(), so they agree on how a disabled icon looks.
 */
#include "ui/theme/ligature_icon_engine.h"

#include <QPainter>
#include <QPixmapCache>

LigatureIconEngine::LigatureIconEngine(const QString &name, AppIcons::Style style, const QColor &color,
                                       const QColor &disabledColor)
    : m_name(name)
    , m_style(style)
    , m_color(color)
    , m_disabledColor(disabledColor)
{
}

QColor LigatureIconEngine::colorFor(QIcon::Mode mode) const
{
    return mode == QIcon::Disabled ? m_disabledColor : m_color;
}

void LigatureIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State)
{
    AppIcons::paint(painter, rect, m_name, colorFor(mode), m_style);
}

QPixmap LigatureIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State)
{
    const QColor color = colorFor(mode);
    // Everything here that alters the pixels is part of the key, so engines with equal settings
    // share one entry and another colour gets its own. The colour is eight zero-padded hex digits:
    // opaque red gives ffff0000.
    const QString cacheKey = QStringLiteral("ligature-icon:%1:%2:%3x%4:%5")
                                 .arg(m_name)
                                 .arg(int(m_style))
                                 .arg(size.width())
                                 .arg(size.height())
                                 .arg(color.rgba(), 8, 16, QLatin1Char('0'));
    QPixmap result;
    if (QPixmapCache::find(cacheKey, &result))
        return result;

    result = QPixmap(size);
    result.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixmap is copied into the cache.
        QPainter painter(&result);
        painter.setRenderHint(QPainter::TextAntialiasing);
        AppIcons::paint(&painter, QRectF(QPointF(0, 0), size), m_name, color, m_style);
    }
    QPixmapCache::insert(cacheKey, result);
    return result;
}

QIconEngine *LigatureIconEngine::clone() const
{
    return new LigatureIconEngine(m_name, m_style, m_color, m_disabledColor);
}

QString LigatureIconEngine::key() const
{
    return QStringLiteral("ligature");
}

QString LigatureIconEngine::iconName()
{
    return m_name;
}
