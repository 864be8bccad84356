#include "core/api/format_error.h"
#include "core/api/type_error.h"
#include "core/common/json_date_time.h"
#include "support/test_main.h"
#include "support/utc_time.h"

#include <QTest>
#include <QTimeZone>

class JsonDateTimeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:

    // Every instant the back-end may write reads as the same UTC instant; anything without a
    // zone or out of range fails the record rather than landing on a guessed day.
    void reads_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected"); // invalid: refused
        QTest::newRow("Z") << "2024-05-09T18:30:00.000Z" << utc("2024-05-09T18:30:00.000");
        QTest::newRow("+05:30") << "2024-05-10T00:00:00.000+05:30" << utc("2024-05-09T18:30:00.000");
        QTest::newRow("negative offset") << "2024-05-09T14:30:00-04:00" << utc("2024-05-09T18:30:00.000");
        QTest::newRow("no milliseconds") << "2024-05-09T18:30:00Z" << utc("2024-05-09T18:30:00.000");
        QTest::newRow("tenths") << "2024-05-09T18:30:00.5Z" << utc("2024-05-09T18:30:00.500");
        QTest::newRow("microseconds") << "2024-05-09T18:30:00.123456Z" << utc("2024-05-09T18:30:00.123");
        QTest::newRow("offset across the year") << "2025-01-01T01:00:00+05:30" << utc("2024-12-31T19:30:00.000");
        QTest::newRow("junk") << "junk" << QDateTime();
        QTest::newRow("empty") << "" << QDateTime();
        QTest::newRow("no zone") << "2024-05-09T18:30:00.000" << QDateTime();
        QTest::newRow("date alone") << "2024-05-09" << QDateTime();
        QTest::newRow("no seconds") << "2024-05-09T18:30Z" << QDateTime();
        QTest::newRow("space for T") << "2024-05-09 18:30:00Z" << QDateTime();
        QTest::newRow("offset without colon") << "2024-05-09T18:30:00+0530" << QDateTime();
        QTest::newRow("30 February") << "2024-02-30T00:00:00Z" << QDateTime();
        QTest::newRow("hour 24") << "2024-05-09T24:00:00Z" << QDateTime();
        QTest::newRow("offset minutes 60") << "2024-05-09T18:30:00+05:60" << QDateTime();
        QTest::newRow("trailing text") << "2024-05-09T18:30:00Z " << QDateTime();
        QTest::newRow("other digits") << QString::fromUtf8("٢٠٢٤-05-09T18:30:00Z") << QDateTime();
    }

    void reads()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        Json record = Json::object();
        record["createdAt"] = toJson(text);
        if (expected.isValid()) {
            const QDateTime read = jsonDateTime(record, "createdAt");
            QCOMPARE(read, expected);
            QCOMPARE(read.timeSpec(), Qt::UTC);
            const std::optional<QDateTime> optional = jsonOptionalDateTime(record, "createdAt");
            QVERIFY(optional);
            QCOMPARE(*optional, expected);
        } else {
            QVERIFY_THROWS_EXCEPTION(FormatError, jsonDateTime(record, "createdAt"));
            QVERIFY_THROWS_EXCEPTION(FormatError, jsonOptionalDateTime(record, "createdAt"));
        }
    }

    // A member of the wrong JSON type is a type error; only the optional form accepts nothing.
    void wrongTypes()
    {
        const Json record = parseJson(R"({"number":1715279400000,"none":null})");
        QVERIFY_THROWS_EXCEPTION(TypeError, jsonDateTime(record, "number"));
        QVERIFY_THROWS_EXCEPTION(TypeError, jsonOptionalDateTime(record, "number"));
        QVERIFY_THROWS_EXCEPTION(TypeError, jsonDateTime(record, "none"));
        QVERIFY_THROWS_EXCEPTION(TypeError, jsonDateTime(record, "missing"));
        QVERIFY(!jsonOptionalDateTime(record, "none"));
        QVERIFY(!jsonOptionalDateTime(record, "missing"));
    }

    // Bodies carry UTC with milliseconds and "Z", also for an IST-flagged or local value.
    void writes()
    {
        QCOMPARE(jsonDateTimeText(utc("2024-05-09T18:30:00.000")), QStringLiteral("2024-05-09T18:30:00.000Z"));
        const QDateTime inIndia(QDate(2024, 5, 10), QTime(0, 0), QTimeZone("Asia/Kolkata"));
        QCOMPARE(jsonDateTimeText(inIndia), QStringLiteral("2024-05-09T18:30:00.000Z"));
        QCOMPARE(parseJsonDateTime(jsonDateTimeText(utc("2024-02-29T23:59:59.999"))), utc("2024-02-29T23:59:59.999"));
    }
};

TESSALY_GUILESS_TEST(JsonDateTimeTest)
#include "test_json_date_time.moc"
