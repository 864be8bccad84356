#include "guarded_dialog_test.h"

#include "platform/files/native_file_dialogs.h"
#include "platform/pdf/pdf_document.h"
#include "platform/pdf/pdf_elements.h"
#include "platform/printing/qt_pdf_print_service.h"
#include "support/in_memory_preferences_store.h"
#include "support/test_main.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

enum class Loop { Save, Open, PickPrinter, Print };

QByteArray onePage()
{
    PdfDocument document;
    document.addFlow({.format = PdfPageFormat::a4(), .content = {pdf::text(QStringLiteral("INV-7"))}});
    return document.save();
}

} // namespace

Q_DECLARE_METATYPE(Loop)

// Every dialog that runs a loop of its own, opened over a screen that goes while it is open: a
// section switched through the accessibility interface deleted the report screen inside its save
// dialog's loop, and the dialog, made on the stack as the screen's child, was freed twice. The
// screen goes by a timer that deletes it there, or by a deletion posted there, as the sidebar's
// switch posts one; either way the dialog ends with it and answers nothing.
void GuardedDialogTest::screenGoneEndsItsDialog_data()
{
    QTest::addColumn<Loop>("loop");
    QTest::addColumn<bool>("posted");
    const QList<std::pair<const char *, Loop>> loops{{"save", Loop::Save},
                                                     {"open", Loop::Open},
                                                     {"pick a printer", Loop::PickPrinter},
                                                     {"print", Loop::Print}};
    for (const auto &[name, loop] : loops) {
        QTest::addRow("%s, deleted by a timer", name) << loop << false;
        QTest::addRow("%s, its deletion posted", name) << loop << true;
    }
}

void GuardedDialogTest::screenGoneEndsItsDialog()
{
    QFETCH(Loop, loop);
    QFETCH(bool, posted);
    QTemporaryDir folder;
    InMemoryPreferencesStore preferences;
    preferences.values.insert(QStringLiteral("files.lastSaveFolder.pdf"), folder.path());
    NativeFileDialogs files(preferences);
    QtPdfPrintService printing;
    const QByteArray pdf = onePage();

    QWidget window;
    QPointer<QWidget> screen = new QWidget(&window);
    window.show();
    QPointer<QDialog> open;
    std::function<void()> takeScreenAway = [&] {
        open = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!open) {
            QTimer::singleShot(10, &window, takeScreenAway);
            return;
        }
        if (posted)
            screen->deleteLater();
        else
            delete screen;
    };
    QTimer::singleShot(0, &window, takeScreenAway);

    bool answered = true;
    switch (loop) {
    case Loop::Save:
        answered = files.saveBytes(screen, QStringLiteral("report.pdf"), pdf).has_value();
        break;
    case Loop::Open:
        answered = files.openFile(screen, {QStringLiteral("pdf")}).has_value();
        break;
    case Loop::PickPrinter:
        answered = printing.pickPrinter(screen).has_value();
        break;
    case Loop::Print:
        answered = printing.printWithDialog(screen, QStringLiteral("INV-7.pdf"), pdf);
        break;
    }
    QVERIFY(!answered);
    QVERIFY(screen.isNull());
    QVERIFY(open.isNull());
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

TESSALY_TEST(GuardedDialogTest)
