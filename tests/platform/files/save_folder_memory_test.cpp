#include "save_folder_memory_test.h"

#include "platform/files/save_folder_memory.h"
#include "support/in_memory_preferences_store.h"
#include "support/test_main.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The Documents folder of the test's home, made if the machine has none.
QString madeDocumentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(documents);
    return documents;
}

} // namespace

// A first save opens in Documents, never the program's working folder.
void SaveFolderMemoryTest::startsInDocuments()
{
    InMemoryPreferencesStore preferences;
    SaveFolderMemory folders(preferences);
    const QString documents = madeDocumentsFolder();
    QCOMPARE(folders.startFolder(QStringLiteral("pdf")), documents);
    QVERIFY(folders.startFolder(QStringLiteral("pdf")) != QDir::currentPath());
}

// The next save of the same kind opens where the last one went; other kinds are not moved, and
// the folder is kept in the preferences across sessions.
void SaveFolderMemoryTest::remembersTheFolderPerKind()
{
    InMemoryPreferencesStore preferences;
    QTemporaryDir invoices;
    QVERIFY(invoices.isValid());
    const QString documents = madeDocumentsFolder();
    SaveFolderMemory(preferences).remember(QStringLiteral("pdf"), invoices.filePath(QStringLiteral("INV-7.pdf")));
    SaveFolderMemory later(preferences);
    QCOMPARE(later.startFolder(QStringLiteral("pdf")), QDir(invoices.path()).absolutePath());
    QCOMPARE(later.startFolder(QStringLiteral("PDF")), QDir(invoices.path()).absolutePath());
    QCOMPARE(later.startFolder(QStringLiteral("csv")), documents);
}

// A remembered folder that was deleted since gives way to Documents.
void SaveFolderMemoryTest::forgetsAFolderThatIsGone()
{
    InMemoryPreferencesStore preferences;
    SaveFolderMemory folders(preferences);
    const QString documents = madeDocumentsFolder();
    QString gone;
    {
        QTemporaryDir reports;
        gone = reports.path();
        folders.remember(QStringLiteral("xlsx"), reports.filePath(QStringLiteral("gst.xlsx")));
    }
    QVERIFY(!QDir(gone).exists());
    QCOMPARE(folders.startFolder(QStringLiteral("xlsx")), documents);
}

TESSALY_GUILESS_TEST(SaveFolderMemoryTest)
