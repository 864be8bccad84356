#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <Qt>

struct AppColorScheme;
class QPainter;
class QRect;

// One line of a painted card's text.
struct CardTextLine {
    QString text;
    QFont font;
    QColor color;
};

// A painted card's face: filled with the surface colour, ringed in the outline-variant colour.
void paintCardOutline(QPainter *painter, const QRect &card, qreal radius, const AppColorScheme &colors);

// Two lines in a column, centred as a block on centerY with gap pixels between them, each as
// tall as its font and aligned (left or right) in the column; elide cuts a line too wide.
void paintCardTextLines(QPainter *painter, int left, int width, int centerY, const CardTextLine &top,
                        const CardTextLine &bottom, int gap, Qt::AlignmentFlag alignment, Qt::TextElideMode elide);
