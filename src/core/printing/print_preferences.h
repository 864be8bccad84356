#pragma once

#include "platform/pdf/pdf_page_format.h"
#include "platform/printing/print_color.h"
#include "platform/printing/printer_ref.h"

#include <QString>

#include <array>
#include <optional>
#include <utility>

class PreferencesStore;

enum class PrintColorMode { color, blackAndWhite };

// The printing defaults kept on this computer: the saved printer (as the print service reported
// it), the paper size and colour or black-and-white output.
struct PrintPreferences {
    std::optional<QString> printerUrl;
    std::optional<QString> printerName;
    QString pageFormatKey = QStringLiteral("a4");
    PrintColorMode colorMode = PrintColorMode::color;

    // Paper size keys and their labels, in the order the settings page lists them.
    static const std::array<std::pair<const char *, const char *>, 4> pageFormatLabels;

    bool hasPrinter() const { return printerUrl && !printerUrl->isEmpty(); }
    // The format of the key; A4 for a key that is not one of the four.
    PdfPageFormat pageFormat() const;
    // The saved printer as the print service takes it: its name, else its URL; available, not
    // the default.
    PrinterRef printer() const;
    PrintColor printColor() const;
    // What a started job reports: startText + " to " + the saved name (or "your printer") + "...".
    QString startedMessage(const QString &startText) const;
};

// Reads and writes the printing defaults in the preferences store. Failures of the store reach
// the caller.
class PrintPreferencesStore {
public:
    static constexpr const char *pageFormatKeyKey = "printing.pageFormatKey";
    static constexpr const char *printerUrlKey = "printing.printerUrl";
    static constexpr const char *printerNameKey = "printing.printerName";
    static constexpr const char *colorModeKey = "printing.colorMode";

    // Unknown or missing values fall back to A4 and colour.
    static PrintPreferences load(const PreferencesStore &store);
    // Written unchecked; a key outside the four reads back as "a4".
    static void savePageFormat(PreferencesStore &store, const QString &key);
    static void saveColorMode(PreferencesStore &store, PrintColorMode mode);
    // The URL first, then the name.
    static void savePrinter(PreferencesStore &store, const QString &name, const QString &url);
    // Forgets the printer; paper size and colour stay.
    static void clearPrinter(PreferencesStore &store);
};
