#include "ui/printing/pdf_share_steps.h"

#include "platform/files/file_dialogs.h"
#include "platform/printing/pdf_print_service.h"
#include "platform/ui/navigator.h"

PdfShareSteps::PdfShareSteps(QWidget *host, PreferencesStore &preferences, PdfPrintService &printService,
                             FileDialogs &fileDialogs)
    : m_host(host)
    , m_preferences(preferences)
    , m_printService(printService)
    , m_fileDialogs(fileDialogs)
{
}

void PdfShareSteps::show(const QString &text) const
{
    showOn(m_host, text);
}

void PdfShareSteps::showOn(const QPointer<QWidget> &host, const QString &text)
{
    if (host)
        ::showSnackBar(host, text);
}

void PdfShareSteps::savePdf(const Render &render, const QString &fileName, const SavedText &savedText,
                            const QString &failureText) const
{
    // The save dialog's loop may see the steps go with whatever holds them: nothing of them is
    // read after it.
    const QPointer<QWidget> host = m_host;
    std::optional<QString> saved;
    try {
        const QByteArray pdf = render();
        saved = m_fileDialogs.saveBytes(host ? host->window() : nullptr, fileName, pdf);
    } catch (...) {
        showOn(host, failureText);
        return;
    }
    if (saved)
        showOn(host, savedText(*saved));
}

std::optional<PrintPreferences> PdfShareSteps::printPreferences() const
{
    PrintPreferences preferences = PrintPreferencesStore::load(m_preferences);
    if (preferences.hasPrinter())
        return preferences;
    show(QStringLiteral("No printer set up yet — add one in Settings > Printing."));
    return std::nullopt;
}

void PdfShareSteps::printPdf(const PrintPreferences &preferences, const Render &render, const QString &jobName,
                             const QString &startText, const QString &failureText) const
{
    bool started = false;
    try {
        const QByteArray pdf = render();
        started = m_printService.printDirect(preferences.printer(), jobName, preferences.pageFormat(),
                                             preferences.printColor(), pdf);
    } catch (...) {
        show(failureText);
        return;
    }
    show(started ? preferences.startedMessage(startText) : QStringLiteral("Could not start printing."));
}
