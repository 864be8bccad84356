#pragma once

#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"

#include <QColor>
#include <QString>

class ElidedLabel;
class QLabel;
class QWidget;

// The colour of a label's text, always one of the theme's: the text role's own, a role of the
// scheme, a status colour, or text on the dark cover of the offline barrier.
enum class TextColor {
    Role,
    Ink,
    Muted,
    Faint,
    Primary,
    Error,
    Success,
    Danger,
    Info,
    OnInk,
    // OnInk at 80 % opacity, for the second line of text on the cover.
    OnInkMuted,
};

struct LabelOptions {
    AppTheme::TextRole role = AppTheme::BodyMedium;
    TextColor color = TextColor::Role;
    // Only the application's own fixed copy may be read as rich text when it looks like markup;
    // anything else (the back-end's messages, names, what the user typed) shows as written.
    bool ownCopy = false;
    // Proportional figures (AppTheme::ambientFont): app bar titles, dialog text, overlays.
    bool proportionalFigures = false;
    bool wordWrap = true;
    // Words a keyboard user must reach where no control says them (why an action is closed: a
    // disabled button is no Tab stop): a Tab stop of its own, read as the text it is.
    bool tabStop = false;
};

// Every label of the application comes from here: the role's font, the colour through the
// palette (no style sheet of its own), and Qt::PlainText unless it is the application's own copy.
QLabel *createLabel(const QString &text, const AppTheme &theme, const LabelOptions &options, QWidget *parent);

// The same for one line of text from data (names), cut to the label's width; wordWrap and
// ownCopy do not apply.
ElidedLabel *createElidedLabel(const QString &text, const AppTheme &theme, const LabelOptions &options, QWidget *parent);

// A picture of the icon font, size pixels square. The icon's name picks the glyph and is kept as
// the label's "iconName" property; it is never what a screen reader hears: the picture has no name,
// so a row reading its labels passes over it. A picture that says something gets words from its
// caller (setAccessibleName).
QLabel *createIconLabel(const QString &icon, int size, const QColor &color, AppIcons::Style style, QWidget *parent);

// A bordered box holding text, centred and muted, with room around it: what an empty part of a
// form shows ("No items yet …").
QWidget *createEmptyNote(const QString &text, const AppTheme &theme, QWidget *parent);

// The colour a TextColor stands for in the theme, for the text role.
QColor resolveTextColor(const AppTheme &theme, AppTheme::TextRole role, TextColor color);
