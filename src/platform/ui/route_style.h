#pragma once

#include <QColor>

// Colours and metrics of the navigator's dialogs, sheets and drawer. The defaults match the
// app's light theme; the theme may hand in its own.
struct RouteStyle {
    QColor scrim = QColor(0x0F, 0x17, 0x2A, 0x8A);
    QColor shadow = QColor(0x0F, 0x17, 0x2A, 0x29);

    QColor dialogBackground = QColor(0xFF, 0xFF, 0xFF);
    int dialogRadius = 16;
    int dialogMinWidth = 280;
    int dialogInsetHorizontal = 40;
    int dialogInsetVertical = 24;

    QColor sheetBackground = QColor(0xFF, 0xFF, 0xFF);
    int sheetRadius = 16;
    int sheetMaxWidth = 640;

    QColor drawerBackground = QColor(0xFF, 0xFF, 0xFF);
    int drawerRadius = 16;
    int drawerWidth = 304;
    // The strip of scrim always left beside an open drawer on narrow windows.
    int drawerMinScrimWidth = 56;
};
