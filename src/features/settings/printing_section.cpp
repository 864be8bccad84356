/*
 * Edits the printing preferences kept on this computer. Each setter writes its value through
 * PrintPreferencesStore and then calls load(), which reads everything back and lets refresh()
 * bring the widgets in line, so the card shows what was stored and not what was clicked. Choosing
 * a printer is the one longer path: it opens a picker during which the section itself may be
 * destroyed.
 */
#include "features/settings/printing_section.h"

#include "features/settings/section_card.h"
#include "platform/printing/pdf_print_service.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/navigator.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/label_factory.h"
#include "ui/widgets/segmented_button.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

constexpr int printerIconSize = 20;
// The colour modes in the order the selector shows them.
constexpr PrintColorMode colorModes[] = {PrintColorMode::color, PrintColorMode::blackAndWhite};

} // namespace

PrintingSection::PrintingSection(const AppTheme &theme, PreferencesStore &preferences, PdfPrintService &printService,
                                 QWidget *parent)
    : QWidget(parent)
    , m_theme(theme)
    , m_preferences(preferences)
    , m_printService(printService)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(createLabel(QStringLiteral("Set this up once so \"Print\" on an invoice needs no extra taps -- it "
                                                 "goes straight to this printer, in this color mode and page size, "
                                                 "every time."),
                                  theme, {.role = AppTheme::BodySmall, .color = TextColor::Muted}, body));
    column->addSpacing(16);
    auto *printerRow = new QHBoxLayout;
    printerRow->setSpacing(8);
    m_printerIcon = new QLabel(body);
    m_printerIcon->setObjectName(QStringLiteral("printerIcon"));
    printerRow->addWidget(m_printerIcon);
    m_printerText = createLabel(QString(), theme, {.role = AppTheme::BodyMedium}, body);
    m_printerText->setObjectName(QStringLiteral("printerText"));
    printerRow->addWidget(m_printerText, 1);
    column->addLayout(printerRow);
    column->addSpacing(8);

    m_printerButtons = new QWidget(body);
    auto *buttons = new FlowLayout(m_printerButtons, 8, 8);
    m_choose = new QPushButton(AppIcons::icon(QStringLiteral("search"), theme.colors().primary),
                               QStringLiteral("Choose printer"), m_printerButtons);
    m_choose->setObjectName(QStringLiteral("choosePrinterButton"));
    m_choose->setProperty("variant", QStringLiteral("secondary"));
    connect(m_choose, &QPushButton::clicked, this, &PrintingSection::choosePrinter);
    buttons->addWidget(m_choose);
    m_remove = new QPushButton(QStringLiteral("Remove"), m_printerButtons);
    m_remove->setObjectName(QStringLiteral("removePrinterButton"));
    m_remove->setProperty("variant", QStringLiteral("text"));
    connect(m_remove, &QPushButton::clicked, this, &PrintingSection::clearPrinter);
    buttons->addWidget(m_remove);
    column->addWidget(m_printerButtons);
    // Where the computer has no printer, there is nothing to choose from.
    m_noPrinters = createLabel(QStringLiteral("No printer is installed on this computer."), theme,
                               {.role = AppTheme::BodySmall, .color = TextColor::Error}, body);
    m_noPrinters->setObjectName(QStringLiteral("noPrintersText"));
    column->addWidget(m_noPrinters);

    column->addSpacing(24);
    column->addWidget(createLabel(QStringLiteral("Color"), theme, {.role = AppTheme::LabelLarge}, body));
    column->addSpacing(4);
    // The labels must keep the order of colorModes, because the picked index is looked up in that
    // array and refresh() computes the selected index from it.
    m_color = new SegmentedButton(theme, {QStringLiteral("Color"), QStringLiteral("Black & white")}, body);
    m_color->setObjectName(QStringLiteral("colorModeSelector"));
    m_color->setAccessibleName(QStringLiteral("Color"));
    connect(m_color, &SegmentedButton::segmentPicked, this, [this](int index) {
        if (index >= 0 && index < int(std::size(colorModes)))
            setColorMode(colorModes[index]);
    });
    column->addWidget(m_color, 0, Qt::AlignLeft);

    column->addSpacing(24);
    column->addWidget(createLabel(QStringLiteral("Page size"), theme, {.role = AppTheme::LabelLarge}, body));
    column->addSpacing(4);
    m_pageSize = new QComboBox(body);
    m_pageSize->setObjectName(QStringLiteral("pageSizeField"));
    m_pageSize->setAccessibleName(QStringLiteral("Page size"));
    // The key travels as item data and is what gets stored; the label is for display.
    for (const auto &[key, label] : PrintPreferences::pageFormatLabels)
        m_pageSize->addItem(QString::fromUtf8(label), QString::fromUtf8(key));
    m_pageSize->setMinimumWidth(200);
    // activated fires for a choice by the user and not for setCurrentIndex(), so refresh() cannot
    // trigger a write.
    connect(m_pageSize, &QComboBox::activated, this,
            [this](int index) { setPageFormat(m_pageSize->itemData(index).toString()); });
    column->addWidget(m_pageSize, 0, Qt::AlignLeft);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SectionCard(theme, QStringLiteral("Printing"), body));
    // Comes last, since refresh() touches the widgets created above.
    load();
}

void PrintingSection::load()
{
    m_loaded = PrintPreferencesStore::load(m_preferences);
    // Asked again on each load, so the choice between the printer buttons and the "no printer"
    // text follows the service's latest answer.
    m_canListPrinters = m_printService.capabilities().canListPrinters;
    refresh();
}

void PrintingSection::refresh()
{
    // m_loaded has to be filled here. The constructor's load() sees to that before any other
    // method can run.
    const PrintPreferences &prefs = *m_loaded;
    const bool connected = prefs.hasPrinter();
    const QColor iconColor = connected ? m_theme.colors().primary : m_theme.colors().onSurfaceVariant;
    m_printerIcon->setPixmap(AppIcons::pixmap(connected ? QStringLiteral("print") : QStringLiteral("print_disabled"),
                                              printerIconSize, iconColor, AppIcons::Style::Filled,
                                              devicePixelRatioF()));
    // The printer's name is preferred; if it is missing or empty, the address stands in, so a
    // printer without a name still shows as something.
    const QString printer = prefs.printerName && !prefs.printerName->isEmpty() ? *prefs.printerName
                                                                                : prefs.printerUrl.value_or(QString());
    m_printerText->setText(connected ? printer : QStringLiteral("No printer connected"));
    m_printerButtons->setVisible(m_canListPrinters);
    m_noPrinters->setVisible(!m_canListPrinters);
    m_choose->setText(connected ? QStringLiteral("Change printer") : QStringLiteral("Choose printer"));
    m_choose->setEnabled(!m_choosing);
    m_remove->setVisible(connected);
    // The position in colorModes is the segment index: 0 for color, 1 for blackAndWhite.
    const auto mode = std::find(std::begin(colorModes), std::end(colorModes), prefs.colorMode);
    m_color->setSelectedIndex(int(mode - std::begin(colorModes)));
    const QSignalBlocker blocker(m_pageSize);
    // findData() answers -1 for a key that is not in the list. max() turns that into 0, so the
    // first format is displayed while the stored key stays as it is.
    m_pageSize->setCurrentIndex(std::max(0, m_pageSize->findData(prefs.pageFormatKey)));
}

// Runs the picker and stores its result. m_choosing bars a second picker while the first is open,
// and the guard tells afterwards whether the section still exists.
void PrintingSection::choosePrinter()
{
    if (m_choosing)
        return;
    QPointer<PrintingSection> guard(this);
    // Taken as a local reference so that the choice can be saved after the picker without reading
    // a member of a section that may be gone.
    PreferencesStore &preferences = m_preferences;
    m_choosing = true;
    // Disables the choose button for as long as the picker is open.
    refresh();
    try {
        const std::optional<PrinterRef> picked = m_printService.pickPrinter(window());
        // The chooser's loop may have seen the section go (a sign-in that ended): the choice is kept.
        if (picked)
            PrintPreferencesStore::savePrinter(preferences, picked->name, picked->url);
        // From here on members are used, so a destroyed section must leave now. Saving comes
        // before this test because it needs none of them.
        if (!guard)
            return;
        if (picked)
            load();
    } catch (...) {
        // The picker may have thrown after the section was destroyed, and the snack bar needs a
        // living widget.
        if (!guard)
            return;
        ::showSnackBar(this, QStringLiteral("Could not open the printer picker."));
    }
    // Reached after a choice, a cancelled picker and a failure alike, so the button becomes usable
    // again in all three cases. The load() above still ran with the flag set, hence the further
    // refresh().
    m_choosing = false;
    refresh();
}

void PrintingSection::clearPrinter()
{
    PrintPreferencesStore::clearPrinter(m_preferences);
    // Reading back makes refresh() hide "Remove" and show the text for no printer once the stored
    // printer is gone.
    load();
}

void PrintingSection::setColorMode(PrintColorMode mode)
{
    PrintPreferencesStore::saveColorMode(m_preferences, mode);
    load();
}

void PrintingSection::setPageFormat(const QString &key)
{
    // An index without item data gives an empty string; nothing is written for it.
    if (key.isEmpty())
        return;
    PrintPreferencesStore::savePageFormat(m_preferences, key);
    load();
}

#include "moc_printing_section.cpp"
