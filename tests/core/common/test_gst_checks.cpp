#include "core/common/gstin_check.h"
#include "core/common/ist_time.h"
#include "core/returns/credit_note_time_limit.h"
#include "support/test_main.h"

#include <QTest>

// The checks of GST law a form makes before it sends anything, as the back-end makes them: a
// GSTIN, the days a document may carry, the time limit of a credit note.
class GstChecksTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void gstin_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("problem"); // empty: none
        QTest::addColumn<QString>("sent");
        QTest::newRow("valid") << "27AAPFU0939F1ZV" << "" << "27AAPFU0939F1ZV";
        QTest::newRow("lower case, with spaces around") << " 27aapfu0939f1zv " << "" << "27AAPFU0939F1ZV";
        QTest::newRow("blank: none given") << "   " << "" << "";
        QTest::newRow("other territory") << "97AAPFU0939F1ZO" << "" << "97AAPFU0939F1ZO";
        QTest::newRow("wrong check character")
            << "27AAPFU0939F1ZW" << "GSTIN check character (the last) does not match the rest: look for a typing mistake."
            << "27AAPFU0939F1ZW";
        QTest::newRow("state 99") << "99AAPFU0939F1ZK"
                                  << "GSTIN starts with 99, which is not a GST state or territory code."
                                  << "99AAPFU0939F1ZK";
        QTest::newRow("state 00") << "00AAPFU0939F1ZB"
                                  << "GSTIN starts with 00, which is not a GST state or territory code."
                                  << "00AAPFU0939F1ZB";
        QTest::newRow("no PAN shape") << "27AAPF10939F1ZO"
                                      << "GSTIN characters 3 to 12 must be a PAN: five letters, four digits and a letter."
                                      << "27AAPF10939F1ZO";
        QTest::newRow("registration number 0")
            << "27AAPFU0939F0ZW" << "GSTIN character 13 counts registrations under the PAN and cannot be 0."
            << "27AAPFU0939F0ZW";
        QTest::newRow("digit where Z stands") << "27AAPFU0939F11S" << "GSTIN character 14 must be a letter (Z for most)."
                                              << "27AAPFU0939F11S";
        QTest::newRow("too short") << "27ABC" << "GSTIN must have 15 characters; this one has 5." << "27ABC";
        QTest::newRow("a dash") << "27AAPFU-939F1ZV" << "GSTIN may hold only letters and digits." << "27AAPFU-939F1ZV";
        QTest::newRow("a letter outside ASCII") << "27AAPFU0939F1ZÉ" << "GSTIN may hold only letters and digits."
                                                << "27AAPFU0939F1ZÉ";
    }

    void gstin()
    {
        QFETCH(QString, typed);
        QFETCH(QString, problem);
        QFETCH(QString, sent);
        QCOMPARE(GstinCheck::fieldProblem(typed).value_or(QString()), problem);
        QCOMPARE(GstinCheck::normalised(typed), sent);
    }

    // 1 July 2017, when GST began, to a year after today; 29 February goes to 28 February.
    void documentDays()
    {
        QCOMPARE(firstDocumentDay(), QDate(2017, 7, 1));
        QCOMPARE(lastDocumentDay(QDate(2026, 12, 16)), QDate(2027, 12, 16));
        QCOMPARE(lastDocumentDay(QDate(2028, 2, 29)), QDate(2029, 2, 28));
    }

    void creditNoteTimeLimit_data()
    {
        QTest::addColumn<QDate>("billDay");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("notice"); // empty: none
        const QString late = QStringLiteral("A GST credit note for a bill of FY 2025-26 could be issued until 30/11/2026. "
                                            "This return is recorded without a tax adjustment and left out of GSTR-1; "
                                            "the refund is the same.");
        QTest::newRow("first day of the year, on 30 November after it") << QDate(2025, 4, 1) << QDate(2026, 11, 30) << "";
        QTest::newRow("first day of the year, on 1 December after it") << QDate(2025, 4, 1) << QDate(2026, 12, 1) << late;
        QTest::newRow("last day of the year, on 17 December") << QDate(2026, 3, 31) << QDate(2026, 12, 17) << late;
        QTest::newRow("first day of the next year, on 17 December") << QDate(2026, 4, 1) << QDate(2026, 12, 17) << "";
    }

    void creditNoteTimeLimit()
    {
        QFETCH(QDate, billDay);
        QFETCH(QDate, today);
        QFETCH(QString, notice);
        QCOMPARE(CreditNoteTimeLimit::notice(billDay, today).value_or(QString()), notice);
    }
};

TESSALY_GUILESS_TEST(GstChecksTest)
#include "test_gst_checks.moc"
