#pragma once

#include "core/printing/print_preferences.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class FileDialogs;
class PdfPrintService;
class PreferencesStore;

// What every document's share actions do once they hold the document: offer its PDF through the
// save dialog, or print it straight to the saved printer, each reported in a snack bar of the
// host page while the host lives. The caller fetches and names the document; these steps render,
// save or print it and say what happened.
class PdfShareSteps {
public:
    using Render = std::function<QByteArray()>;
    // What to say once the file is saved, from the name it was saved under.
    using SavedText = std::function<QString(const QString &savedName)>;

    PdfShareSteps(QWidget *host, PreferencesStore &preferences, PdfPrintService &printService,
                  FileDialogs &fileDialogs);

    // The host page, or null once it has closed.
    QWidget *host() const { return m_host; }
    void show(const QString &text) const;

    // Renders and offers the bytes under fileName, then says savedText of the name the user saved
    // it under; a failed render or write says failureText instead, and a cancelled dialog says
    // nothing. The holder of these steps may be gone when it returns.
    void savePdf(const Render &render, const QString &fileName, const SavedText &savedText,
                 const QString &failureText) const;

    // The saved printing defaults, or none after saying that no printer is set up. Failures of
    // the preferences store reach the caller.
    std::optional<PrintPreferences> printPreferences() const;

    // Renders and prints without a dialog on the saved printer, then says startText + " to " +
    // the printer, or that the job did not start; a failed render or print says failureText.
    void printPdf(const PrintPreferences &preferences, const Render &render, const QString &jobName,
                  const QString &startText, const QString &failureText) const;

private:
    static void showOn(const QPointer<QWidget> &host, const QString &text);

    QPointer<QWidget> m_host;
    PreferencesStore &m_preferences;
    PdfPrintService &m_printService;
    FileDialogs &m_fileDialogs;
};
