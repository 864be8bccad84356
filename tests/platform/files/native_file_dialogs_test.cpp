#include "native_file_dialogs_test.h"

#include "platform/files/native_file_dialogs.h"
#include "support/test_main.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// A file above the caller's limit is refused before anything of it is read; one at the limit or
// without a limit is read whole.
void NativeFileDialogsTest::readsWithinTheLimit_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<bool>("refused");
    const qint64 twoMb = 2 * 1024 * 1024;
    QTest::newRow("2.5 MB against 2 MB") << twoMb * 5 / 4 << twoMb << true;
    QTest::newRow("one byte over") << twoMb + 1 << twoMb << true;
    QTest::newRow("exactly the limit") << twoMb << twoMb << false;
    QTest::newRow("no limit") << twoMb * 2 << qint64(-1) << false;
}

void NativeFileDialogsTest::readsWithinTheLimit()
{
    QFETCH(qint64, size);
    QFETCH(qint64, limit);
    QFETCH(bool, refused);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("logo.png"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(size, 'x'));
    file.close();
    const std::optional<qint64> maxBytes = limit < 0 ? std::nullopt : std::optional<qint64>(limit);
    try {
        const OpenedFile opened = NativeFileDialogs::readFile(path, maxBytes);
        QVERIFY(!refused);
        QCOMPARE(opened.name, QStringLiteral("logo.png"));
        QCOMPARE(opened.content.size(), size);
    } catch (const FileTooLargeError &) {
        QVERIFY(refused);
    }
}

void NativeFileDialogsTest::missingFileIsAFileError()
{
    QTemporaryDir dir;
    bool failed = false;
    try {
        (void)NativeFileDialogs::readFile(dir.filePath(QStringLiteral("gone.png")), qint64(10));
    } catch (const FileTooLargeError &) {
        QFAIL("a missing file is not too large");
    } catch (const FileError &) {
        failed = true;
    }
    QVERIFY(failed);
}

TESSALY_GUILESS_TEST(NativeFileDialogsTest)
