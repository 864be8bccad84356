#pragma once

#include <QColor>
#include <QString>

#include <optional>

// The invoice designs a store chooses from, in the settings' order.
enum class InvoiceTheme {
    classic,
    modernBlue,
    elegantEmerald,
    warmAmber,
    boldCrimson,
    minimalMono,
    corporateSlate,
    tealWave,
};

// Where a design puts its colour in the invoice header.
enum class InvoiceThemeLayout { banner, sidebarAccent, plain };

// What each design looks like and what it is called.
class InvoiceThemeX {
public:
    static constexpr InvoiceTheme all[] = {
        InvoiceTheme::classic,     InvoiceTheme::modernBlue,     InvoiceTheme::elegantEmerald,
        InvoiceTheme::warmAmber,   InvoiceTheme::boldCrimson,    InvoiceTheme::minimalMono,
        InvoiceTheme::corporateSlate, InvoiceTheme::tealWave,
    };

    // The theme whose wire name is exactly the text; anything else, and none, gives classic.
    static InvoiceTheme fromWire(const std::optional<QString> &wireName);

    static QString wireName(InvoiceTheme theme);
    static QString label(InvoiceTheme theme);
    static QString description(InvoiceTheme theme);
    static QColor primaryColor(InvoiceTheme theme);
    static QColor accentColor(InvoiceTheme theme);
    static QColor lightColor(InvoiceTheme theme);
    static InvoiceThemeLayout layout(InvoiceTheme theme);

    // The primary colour's relative brightness (0.299 R + 0.587 G + 0.114 B over 255).
    static double primaryLuminance(InvoiceTheme theme);
    // Below 0.6: text on the primary colour is white, otherwise black.
    static bool isPrimaryDark(InvoiceTheme theme);
};
