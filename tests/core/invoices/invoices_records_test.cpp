#include "invoices_records_test.h"

#include "core/invoices/invoices_report.h"
#include "platform/errors/app_error.h"
#include "support/invoices_json.h"
#include "support/test_main.h"
#include "support/utc_time.h"

#include <QTest>

// Counts are whole numbers, amounts any number; a return's optional parts may be missing or
// null; a type word the client does not know is held.
void InvoicesRecordsTest::replyShape_data()
{
    QTest::addColumn<QString>("pointer");
    QTest::addColumn<QByteArray>("value"); // JSON; empty removes the member
    QTest::addColumn<bool>("loads");
    QTest::newRow("as sent") << QString() << QByteArray() << true;
    QTest::newRow("count 2.0") << "/summary/salesCount" << QByteArray("2.0") << false;
    QTest::newRow("return count as text") << "/summary/purchaseReturnsCount" << QByteArray("\"2\"") << false;
    QTest::newRow("amount whole") << "/summary/purchasesAmount" << QByteArray("2") << true;
    QTest::newRow("summary without a total") << "/summary/saleReturnsAmount" << QByteArray() << false;
    QTest::newRow("items null") << "/documents/0/items" << QByteArray("null") << true;
    QTest::newRow("items missing") << "/documents/0/items" << QByteArray() << true;
    QTest::newRow("status missing") << "/documents/1/status" << QByteArray() << true;
    QTest::newRow("reason missing") << "/documents/0/reason" << QByteArray() << true;
    QTest::newRow("unknown type") << "/documents/1/documentType" << QByteArray("\"DELIVERY\"") << true;
    QTest::newRow("number null") << "/documents/1/number" << QByteArray("null") << false;
    QTest::newRow("party missing") << "/documents/1/partyName" << QByteArray() << false;
    QTest::newRow("amount as text") << "/documents/1/amount" << QByteArray("\"1180.59\"") << false;
    QTest::newRow("date not a date") << "/documents/1/date" << QByteArray("\"03/03/2026\"") << false;
    QTest::newRow("line without its refund") << "/documents/0/items/1/amount" << QByteArray() << false;
    QTest::newRow("items not a list") << "/documents/0/items" << QByteArray("{}") << false;
    QTest::newRow("documents missing") << "/documents" << QByteArray() << false;
}

void InvoicesRecordsTest::replyShape()
{
    QFETCH(QString, pointer);
    QFETCH(QByteArray, value);
    QFETCH(bool, loads);
    Json json = invoicesReportJson();
    if (!pointer.isEmpty()) {
        const Json::json_pointer at(pointer.toStdString());
        if (value.isEmpty())
            json[at.parent_pointer()].erase(at.back());
        else
            json[at] = Json::parse(value.toStdString());
    }
    if (loads)
        InvoicesReport::fromJson(json);
    else
        QVERIFY_THROWS_EXCEPTION(AppError, InvoicesReport::fromJson(json));
}

void InvoicesRecordsTest::valuesAsSent()
{
    Json json = invoicesReportJson();
    json["documents"][1]["documentType"] = "DELIVERY";
    json["documents"][1].erase("status");
    json["summary"]["purchasesAmount"] = 2;
    const InvoicesReport report = InvoicesReport::fromJson(json);
    QCOMPARE(report.to, utc("2026-03-31T18:29:59.999"));
    QCOMPARE(report.summary.purchasesAmount, 2.0);
    QCOMPARE(report.summary.saleReturnsCount, 1);
    QCOMPARE(report.documents.size(), 2);
    const InvoiceDocument &saleReturn = report.documents.at(0);
    QCOMPARE(saleReturn.date, utc("2026-03-04T20:00:00"));
    QCOMPARE(saleReturn.refundMethod, std::optional<QString>(QStringLiteral("CREDIT_NOTE")));
    QCOMPARE(saleReturn.items.size(), 2);
    QCOMPARE(saleReturn.items.at(0).quantity, 1.5);
    QCOMPARE(saleReturn.items.at(1).amount, 7.5);
    const InvoiceDocument &other = report.documents.at(1);
    QCOMPARE(other.documentType, QStringLiteral("DELIVERY"));
    QCOMPARE(other.status, std::nullopt);
    QCOMPARE(other.reason, std::nullopt);
    QVERIFY(other.items.isEmpty());
    QCOMPARE(other.amount, 1180.59);
}

TESSALY_GUILESS_TEST(InvoicesRecordsTest)
