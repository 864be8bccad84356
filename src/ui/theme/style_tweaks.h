#pragma once

#include <QColor>
#include <QFont>

// A font with another weight (100–900, as in QFont::Weight).
QFont withWeight(QFont font, int weight);

// A colour with its alpha scaled by an opacity in [0, 1].
QColor withOpacity(QColor color, qreal opacity);
