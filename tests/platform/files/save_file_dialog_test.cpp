#include "save_file_dialog_test.h"

#include "platform/files/native_file_dialogs.h"
#include "support/in_memory_preferences_store.h"
#include "support/test_main.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Answers the save dialog once it is open, as a user typing a name and pressing Save (typed) or
// closing it (an empty answer).
void answerSaveDialog(const QString &typed)
{
    auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
    if (!dialog) {
        QTimer::singleShot(10, qApp, [typed] { answerSaveDialog(typed); });
        return;
    }
    if (typed.isEmpty()) {
        dialog->reject();
        return;
    }
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    name->setText(typed);
    QTest::keyClick(name, Qt::Key_Return);
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// A name typed without the extension of the file's kind is saved with it, and the name the file
// was saved under is the one reported: "g4" was written without an extension and the message
// named the suggested gstr1.xlsx.
void SaveFileDialogTest::savedUnderTheNameTypedWithItsExtension_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::newRow("as suggested") << QStringLiteral("gstr1.xlsx") << QStringLiteral("gstr1.xlsx");
    QTest::newRow("another name with it") << QStringLiteral("g3.xlsx") << QStringLiteral("g3.xlsx");
    QTest::newRow("without an extension") << QStringLiteral("g4") << QStringLiteral("g4.xlsx");
    QTest::newRow("its extension in capitals") << QStringLiteral("G5.XLSX") << QStringLiteral("G5.XLSX");
    QTest::newRow("a dot in the name") << QStringLiteral("gstr1 v1.2") << QStringLiteral("gstr1 v1.2.xlsx");
}

void SaveFileDialogTest::savedUnderTheNameTypedWithItsExtension()
{
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QTemporaryDir folder;
    InMemoryPreferencesStore preferences;
    preferences.values.insert(QStringLiteral("files.lastSaveFolder.xlsx"), folder.path());
    NativeFileDialogs dialogs(preferences);
    QTimer::singleShot(0, qApp, [typed] { answerSaveDialog(typed); });
    const std::optional<QString> name = dialogs.saveBytes(nullptr, QStringLiteral("gstr1.xlsx"), "sheet");
    QVERIFY(name);
    QCOMPARE(*name, saved);
    QCOMPARE(contentOf(QDir(folder.path()).filePath(saved)), QByteArray("sheet"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{saved});
}

void SaveFileDialogTest::cancelledSavesNothing()
{
    QTemporaryDir folder;
    InMemoryPreferencesStore preferences;
    preferences.values.insert(QStringLiteral("files.lastSaveFolder.pdf"), folder.path());
    NativeFileDialogs dialogs(preferences);
    QTimer::singleShot(0, qApp, [] { answerSaveDialog(QString()); });
    QVERIFY(!dialogs.saveBytes(nullptr, QStringLiteral("sales-register.pdf"), "pdf"));
    QVERIFY(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

TESSALY_TEST(SaveFileDialogTest)
