#pragma once

#include <QColor>
#include <QFont>

// The look of the snack bar. Fonts default to the application font at 13 px; the theme
// replaces them with its text roles.
struct SnackBarStyle {
    QColor background = QColor(0x0F, 0x17, 0x2A);
    QColor text = QColor(0xFF, 0xFF, 0xFF);
    QColor action = QColor(0xEF, 0xF6, 0xFF);
    QColor shadow = QColor(0x0F, 0x17, 0x2A, 0x29);
    QFont textFont = pixelFont(13, QFont::Normal);
    QFont actionFont = pixelFont(13, QFont::DemiBold);
    int radius = 8;

    static QFont pixelFont(int pixelSize, QFont::Weight weight)
    {
        QFont font;
        font.setPixelSize(pixelSize);
        font.setWeight(weight);
        return font;
    }
};
