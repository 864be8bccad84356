#include "core/printing/print_preferences.h"

#include "platform/storage/preferences_store.h"

const std::array<std::pair<const char *, const char *>, 4> PrintPreferences::pageFormatLabels = {{
    {"a4", "A4"},
    {"a5", "A5"},
    {"letter", "Letter"},
    {"legal", "Legal"},
}};

PdfPageFormat PrintPreferences::pageFormat() const
{
    if (pageFormatKey == QLatin1String("a5"))
        return PdfPageFormat::a5();
    if (pageFormatKey == QLatin1String("letter"))
        return PdfPageFormat::letter();
    if (pageFormatKey == QLatin1String("legal"))
        return PdfPageFormat::legal();
    return PdfPageFormat::a4();
}

PrinterRef PrintPreferences::printer() const
{
    const QString url = printerUrl.value_or(QString());
    return {url, printerName.value_or(url), true, false};
}

PrintColor PrintPreferences::printColor() const
{
    return colorMode == PrintColorMode::blackAndWhite ? PrintColor::Grayscale : PrintColor::Color;
}

QString PrintPreferences::startedMessage(const QString &startText) const
{
    return startText + QStringLiteral(" to ") + printerName.value_or(QStringLiteral("your printer")) +
           QStringLiteral("...");
}

PrintPreferences PrintPreferencesStore::load(const PreferencesStore &store)
{
    PrintPreferences preferences;
    preferences.printerUrl = store.get(QString::fromLatin1(printerUrlKey));
    preferences.printerName = store.get(QString::fromLatin1(printerNameKey));
    const QString key = store.get(QString::fromLatin1(pageFormatKeyKey)).value_or(QString());
    for (const auto &[known, label] : PrintPreferences::pageFormatLabels) {
        if (key == QLatin1String(known))
            preferences.pageFormatKey = key;
    }
    preferences.colorMode = store.get(QString::fromLatin1(colorModeKey)) == QStringLiteral("blackAndWhite")
                                ? PrintColorMode::blackAndWhite
                                : PrintColorMode::color;
    return preferences;
}

void PrintPreferencesStore::savePageFormat(PreferencesStore &store, const QString &key)
{
    store.set(QString::fromLatin1(pageFormatKeyKey), key);
}

void PrintPreferencesStore::saveColorMode(PreferencesStore &store, PrintColorMode mode)
{
    store.set(QString::fromLatin1(colorModeKey),
              mode == PrintColorMode::blackAndWhite ? QStringLiteral("blackAndWhite") : QStringLiteral("color"));
}

void PrintPreferencesStore::savePrinter(PreferencesStore &store, const QString &name, const QString &url)
{
    store.set(QString::fromLatin1(printerUrlKey), url);
    store.set(QString::fromLatin1(printerNameKey), name);
}

void PrintPreferencesStore::clearPrinter(PreferencesStore &store)
{
    store.remove(QString::fromLatin1(printerUrlKey));
    store.remove(QString::fromLatin1(printerNameKey));
}
