/*
 * Holds the invoice designs as one table of names, colours and layouts, and answers questions
 * about a theme from its row. A theme's value is its row's index, so the enumeration and the table
 * must stay in step; fromWire goes the other way and searches the rows for a name. Brightness is
 * worked out from the primary colour, to choose a text colour that reads on it.
 */
#include "core/invoice/invoice_theme.h"

#include <array>

namespace {

struct ThemeRow {
    const char *wireName;
    const char *label;
    const char *description;
    // Written as 0xRRGGBB; the QColor built from it is opaque, because that constructor ignores
    // alpha.
    QRgb primary;
    QRgb accent;
    QRgb light;
    InvoiceThemeLayout layout;
};

// In the enumeration's order.
const std::array<ThemeRow, 8> themeRows{{
    {"classic", "Classic", "Any business — plain and formal", 0x1F2937, 0x6B7280, 0xF3F4F6, InvoiceThemeLayout::plain},
    {"modernBlue", "Modern Blue", "Tech, SaaS, professional services", 0x1E3A8A, 0x3B82F6, 0xDBEAFE,
     InvoiceThemeLayout::banner},
    {"elegantEmerald", "Elegant Emerald", "Boutiques, jewelry, premium retail", 0x065F46, 0xB8860B, 0xD1FAE5,
     InvoiceThemeLayout::sidebarAccent},
    {"warmAmber", "Warm Amber", "Restaurants, cafés, hospitality", 0xB45309, 0xF59E0B, 0xFEF3C7,
     InvoiceThemeLayout::banner},
    {"boldCrimson", "Bold Crimson", "Retail, fashion, promotions", 0x991B1B, 0x1F2937, 0xFEE2E2,
     InvoiceThemeLayout::banner},
    {"minimalMono", "Minimal Mono", "Studios, creative agencies", 0x111111, 0x6B7280, 0xFFFFFF,
     InvoiceThemeLayout::plain},
    {"corporateSlate", "Corporate Slate", "Consulting, legal, finance", 0x334155, 0xA16207, 0xE2E8F0,
     InvoiceThemeLayout::banner},
    {"tealWave", "Teal Wave", "Healthcare, wellness, spas", 0x0F766E, 0x14B8A6, 0xCCFBF1,
     InvoiceThemeLayout::sidebarAccent},
}};

const ThemeRow &themeRowOf(InvoiceTheme theme)
{
    // at() throws std::out_of_range for a value past the last row instead of reading beyond the
    // table.
    return themeRows.at(static_cast<std::size_t>(theme));
}

} // namespace

InvoiceTheme InvoiceThemeX::fromWire(const std::optional<QString> &wireName)
{
    if (wireName) {
        // Walks InvoiceThemeX::all, so a theme left out of that list is not found by its name.
        for (InvoiceTheme theme : all) {
            if (*wireName == QLatin1String(themeRowOf(theme).wireName))
                return theme;
        }
    }
    return InvoiceTheme::classic;
}

QString InvoiceThemeX::wireName(InvoiceTheme theme)
{
    return QString::fromLatin1(themeRowOf(theme).wireName);
}

QString InvoiceThemeX::label(InvoiceTheme theme)
{
    return QString::fromLatin1(themeRowOf(theme).label);
}

QString InvoiceThemeX::description(InvoiceTheme theme)
{
    // Decoded as UTF-8 because descriptions hold characters outside ASCII, such as the é in
    // "cafés", which fromLatin1 would garble.
    return QString::fromUtf8(themeRowOf(theme).description);
}

QColor InvoiceThemeX::primaryColor(InvoiceTheme theme)
{
    return QColor(themeRowOf(theme).primary);
}

QColor InvoiceThemeX::accentColor(InvoiceTheme theme)
{
    return QColor(themeRowOf(theme).accent);
}

QColor InvoiceThemeX::lightColor(InvoiceTheme theme)
{
    return QColor(themeRowOf(theme).light);
}

InvoiceThemeLayout InvoiceThemeX::layout(InvoiceTheme theme)
{
    return themeRowOf(theme).layout;
}

double InvoiceThemeX::primaryLuminance(InvoiceTheme theme)
{
    const QColor color = primaryColor(theme);
    // For warmAmber, 0xB45309 is 180, 83, 9: (53.82 + 48.72 + 1.03) / 255 is about 0.41, below the
    // 0.6 limit, so its banner text is white.
    return (0.299 * color.red() + 0.587 * color.green() + 0.114 * color.blue()) / 255.0;
}

bool InvoiceThemeX::isPrimaryDark(InvoiceTheme theme)
{
    return primaryLuminance(theme) < 0.6;
}
