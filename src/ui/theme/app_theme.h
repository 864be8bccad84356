#pragma once

#include "ui/theme/app_color_scheme.h"
#include "ui/theme/semantic_colors.h"
#include "platform/ui/route_style.h"
#include "platform/ui/snack_bar_style.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

#include <array>

class QApplication;
class QWidget;

// The application's look: colour roles, status colours, a font per text role, the
// palette and the style sheet. A value: copy it freely. The root builds it with
// light() and installs it with apply(); components are handed it through their
// constructors, and top-level code that has no theme at hand reads current().
//
// Style sheet conventions (set before the widget is first shown):
//   QPushButton            filled primary button; property variant = "danger"
//                          (filled in the error colour), "secondary" (outlined), "text", "segment" (checkable; property
//                          segmentPosition = "first" | "middle" | "last" | "only")
//                          or "chip" (checkable), "danger" (filled in the error
//                          colour, for destructive confirmations)
//   QToolButton            icon button
//   QCheckBox              checkbox; property variant = "switch" draws a switch
//   text inputs            property error = true for the error border and text;
//                          AppTextField draws its own box round a bare QLineEdit
//   app bar                property surface = "appBar"; scrolledUnder = true adds
//                          its bottom edge while content scrolls under it
// Dialogs, sheets and the snack bar paint themselves from routeStyle() and
// snackBarStyle().
class AppTheme
{
public:
    // The fifteen roles of the material type scale.
    enum TextRole {
        DisplayLarge,
        DisplayMedium,
        DisplaySmall,
        HeadlineLarge,
        HeadlineMedium,
        HeadlineSmall,
        TitleLarge,
        TitleMedium,
        TitleSmall,
        BodyLarge,
        BodyMedium,
        BodySmall,
        LabelLarge,
        LabelMedium,
        LabelSmall,
    };
    static constexpr int kTextRoleCount = LabelSmall + 1;

    // Default icon size in logical pixels.
    static constexpr int kIconSize = 21;

    // Builds the light theme; a new value on every call. Registers the fonts
    // first, so the roles always name faces that are there.
    static AppTheme light();

    // The theme the root installed with apply(); the light theme until then.
    static const AppTheme &current();

    // Text sizes are given in logical pixels; Qt cannot set fractional pixel
    // sizes, so every role goes through this one rule to a point size.
    static qreal pointSizeForPixels(qreal pixels);

    const AppColorScheme &colors() const { return m_colors; }
    const AppSemanticColors &semanticColors() const { return m_semanticColors; }

    // The role's font, with tabular figures.
    QFont font(TextRole role) const;
    // The same role with proportional figures: app bar titles, tab labels, dialog
    // titles and text, menus, tooltips and snack bars.
    QFont ambientFont(TextRole role) const;
    QColor textColor(TextRole role) const;
    // Text of filled, outlined, text and segmented buttons.
    QFont buttonFont() const;

    // Sets the widget's font and text colour to the role's (or, where given, another colour).
    void applyTextRole(QWidget *widget, TextRole role, const QColor &color = QColor()) const;
    // The same with proportional figures and, where given, another colour.
    void applyAmbientTextRole(QWidget *widget, TextRole role, const QColor &color = QColor()) const;

    QPalette palette() const;
    QString styleSheet() const;

    // The navigator's dialogs, sheets and drawer, and its snack bar, in this theme.
    RouteStyle routeStyle() const;
    SnackBarStyle snackBarStyle() const;

    // Installs the Fusion-based style, the palette, the body font and the style
    // sheet on the application, and makes this the current theme.
    void apply(QApplication &app) const;

private:
    struct TextStyle
    {
        qreal pixelSize;
        int weight;
        QColor color;
    };

    AppTheme() = default;

    QFont makeFont(const QString &family, qreal pixelSize, int weight) const;
    QString fontCss(const QFont &font) const;

    AppColorScheme m_colors;
    AppSemanticColors m_semanticColors;
    std::array<TextStyle, kTextRoleCount> m_textStyles{};
};
