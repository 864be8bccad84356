#pragma once

#include "core/printing/print_preferences.h"

#include <QWidget>

#include <optional>

class AppTheme;
class PdfPrintService;
class PreferencesStore;
class QComboBox;
class QLabel;
class QPushButton;
class SegmentedButton;

// The "Printing" card: this computer's printer, colour mode and paper size for direct printing.
// Every edit is written at once and read back; nothing reaches the store, so every member who
// sees the page may change it.
class PrintingSection : public QWidget {
    Q_OBJECT
public:
    PrintingSection(const AppTheme &theme, PreferencesStore &preferences, PdfPrintService &printService,
                    QWidget *parent = nullptr);

    const std::optional<PrintPreferences> &preferences() const { return m_loaded; }

    void choosePrinter();
    void clearPrinter();
    void setColorMode(PrintColorMode mode);
    void setPageFormat(const QString &key);

private:
    void load();
    void refresh();

    const AppTheme &m_theme;
    PreferencesStore &m_preferences;
    PdfPrintService &m_printService;
    std::optional<PrintPreferences> m_loaded;
    bool m_canListPrinters = false;
    bool m_choosing = false;
    QLabel *m_printerIcon = nullptr;
    QLabel *m_printerText = nullptr;
    QWidget *m_printerButtons = nullptr;
    QPushButton *m_choose = nullptr;
    QPushButton *m_remove = nullptr;
    QLabel *m_noPrinters = nullptr;
    SegmentedButton *m_color = nullptr;
    QComboBox *m_pageSize = nullptr;
};
