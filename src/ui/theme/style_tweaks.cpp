/*
 * Returns changed copies of fonts and colours; opacity multiplies the alpha already there.
 */
#include "ui/theme/style_tweaks.h"

QFont withWeight(QFont font, int weight)
{
    font.setWeight(QFont::Weight(weight));
    return font;
}

QColor withOpacity(QColor color, qreal opacity)
{
    color.setAlphaF(color.alphaF() * opacity);
    return color;
}
