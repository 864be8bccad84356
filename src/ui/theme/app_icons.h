#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QString>

class QPainter;
class QRectF;

// Material icons drawn by ligature name ("home", "arrow_back") from the icon fonts.
class AppIcons
{
public:
    enum class Style { Filled, Outlined, Rounded };

    static QString family(Style style);
    static QFont font(Style style, int pixelSize);

    // Draws the icon centred in `rect` at the size of its shorter side. A name
    // that is not an icon of the set draws nothing, never the name's letters.
    static void paint(QPainter *painter, const QRectF &rect, const QString &name, const QColor &color,
                       Style style = Style::Filled);

    static QPixmap pixmap(const QString &name, int size, const QColor &color, Style style = Style::Filled,
                          qreal devicePixelRatio = 1.0);

    // A scalable icon; disabled buttons draw it in `disabledColor`, or in
    // `color` at 38 % when none is given.
    static QIcon icon(const QString &name, const QColor &color, Style style = Style::Filled,
                      const QColor &disabledColor = QColor());
};
