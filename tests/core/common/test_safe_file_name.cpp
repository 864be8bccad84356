/*
 * Pins down how safeFileName turns arbitrary text into a usable file name, through one table of
 * inputs and exact results. Each row supplies the text and the expected name, and the names() body
 * runs once per row with the same fallback word. The rows cover character replacement, trimming,
 * length limits, and names reserved for devices.
 */
#include "core/common/safe_file_name.h"
#include "support/test_main.h"

#include <QTest>

class SafeFileNameTest : public QObject {
    Q_OBJECT

private Q_SLOTS:

    // A party or document name must never pick a folder, hide an extension or end up empty.
    void names_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QString fallback = QStringLiteral("ledger");

        // QByteArray ends the loop before the literal's terminating NUL, which a loop over the
        // bare array would also visit.
        for (const char reserved : QByteArray("/\\:*?\"<>|")) {
            const QString name = QStringLiteral("Ravi%1Sons").arg(QLatin1Char(reserved));
            QTest::addRow("reserved %c", reserved) << name << QStringLiteral("Ravi_Sons");
        }
        // Slashes become underscores, giving ".._.._etc_passwd", then the leading dots are
        // trimmed.
        QTest::newRow("path climbing") << QStringLiteral("../../etc/passwd") << QStringLiteral("_.._etc_passwd");
        QTest::newRow("tab") << QStringLiteral("Bill\t12") << QStringLiteral("Bill_12");
        QTest::newRow("line break") << QStringLiteral("Bill\n12") << QStringLiteral("Bill_12");
        QTest::newRow("NUL byte") << QString(QStringLiteral("Bill") + QChar(0) + QStringLiteral("12"))
                                  << QStringLiteral("Bill_12");
        QTest::newRow("C1 control") << QString(QStringLiteral("Bill") + QChar(0x85) + QStringLiteral("12"))
                                    << QStringLiteral("Bill_12");
        // Displayed with the override in place, the tail would read backwards, as "Billexe.pdf".
        QTest::newRow("right-to-left override") << QString(QStringLiteral("Bill") + QChar(0x202E) + QStringLiteral("fdp.exe"))
                                                << QStringLiteral("Bill_fdp.exe");
        QTest::newRow("dots and spaces trimmed") << QStringLiteral(" ..Ravi.. ") << QStringLiteral("Ravi");
        QTest::newRow("inner dots and spaces kept") << QStringLiteral("INV 2024.05") << QStringLiteral("INV 2024.05");
        QTest::newRow("only dots") << QStringLiteral("...") << fallback;
        QTest::newRow("only spaces") << QStringLiteral("   ") << fallback;
        QTest::newRow("empty") << QString() << fallback;
        // The fallback is for names with nothing left; a replaced character still counts as
        // content.
        QTest::newRow("reserved alone stays visible") << QStringLiteral("?") << QStringLiteral("_");
        QTest::newRow("300 characters") << QString(300, QLatin1Char('a')) << QString(120, QLatin1Char('a'));
        // Cutting at 120 leaves 119 letters and a dot, so trimming has to happen after the cut
        // too.
        QTest::newRow("cut lands before a dot")
            << QString(QString(119, QLatin1Char('a')) + QStringLiteral(". tail")) << QString(119, QLatin1Char('a'));
        // Three bytes each in UTF-8: 80 of them fill the 240 bytes.
        QTest::newRow("Devanagari capped by bytes") << QString(100, QChar(0x0915)) << QString(80, QChar(0x0915));
        const QString emoji = QString::fromUtf8("\xF0\x9F\x99\x82");
        // Each emoji takes four UTF-8 bytes and two QChars, so 60 of them make 240 bytes and 120
        // QChars.
        QTest::newRow("surrogate pairs never split") << emoji.repeated(70) << emoji.repeated(60);
        QTest::newRow("Hindi name") << QString::fromUtf8("राम किराना") << QString::fromUtf8("राम किराना");
        // Device names match in either case, and the underscore goes straight after the name,
        // before any space or extension.
        QTest::newRow("device name") << QStringLiteral("CON") << QStringLiteral("CON_");
        QTest::newRow("device name with extension") << QStringLiteral("nul.2024") << QStringLiteral("nul_.2024");
        QTest::newRow("device name and spaces") << QStringLiteral("com1 .x") << QStringLiteral("com1_ .x");
        QTest::newRow("device name inside a word") << QStringLiteral("Console") << QStringLiteral("Console");
    }

    void names()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // This fallback must stay equal to the one in names_data().
        QCOMPARE(safeFileName(text, QStringLiteral("ledger")), expected);
    }
};

TESSALY_GUILESS_TEST(SafeFileNameTest)
#include "test_safe_file_name.moc"
