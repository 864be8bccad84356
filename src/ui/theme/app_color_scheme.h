#pragma once

#include <QColor>

#include <array>

// The theme's named colour roles. Components take colours from here, never from
// literals of their own.
struct AppColorScheme
{
    // Text and icons on light surfaces, app bar foreground, tooltip and snack bar fill.
    QColor ink;
    // Outlined button and chip text, unselected segmented button text.
    QColor secondaryText;
    // Small body text, medium and small labels, unselected tabs, icon buttons, input labels.
    QColor mutedText;
    // Input hints, disabled icon buttons, unselected radio buttons.
    QColor faint;
    // Input and outlined-button borders, checkbox border, inactive switch track.
    QColor outline;
    // Dividers, card and menu borders, tab divider, progress track.
    QColor outlineVariant;
    // Chips, pressed outlined buttons, hovered icon buttons.
    QColor lightFill;
    // Behind every page; hovered outlined and segmented buttons.
    QColor windowBackground;
    // Cards, dialogs, sheets, menus, app bar, input fill.
    QColor surface;
    // Filled buttons, focus borders, selected controls, text buttons, progress.
    QColor primary;
    // Pressed filled buttons, selected tab, selected chip text.
    QColor primaryDark;
    // Selected chips, text-button hover, snack bar action.
    QColor primaryLight;
    QColor error;
    QColor success;

    QColor onPrimary;
    QColor primaryContainer;
    QColor onPrimaryContainer;
    QColor secondary;
    QColor onSecondary;
    QColor onError;
    QColor errorContainer;
    QColor onErrorContainer;
    QColor onSurface;
    QColor surfaceContainerHighest;
    QColor onSurfaceVariant;
    QColor background;
    QColor onBackground;
    QColor divider;
    // Shadow colour of cards, dialogs, sheets and menus.
    QColor shadow;
    // Breakdown charts colour their n-th part with entry n modulo 8.
    std::array<QColor, 8> chartPalette;
    // Shadow of filled buttons: the primary colour at 35 %.
    QColor buttonShadow;
};
