/*
 * Checks how the backend dates goods returns, for both bills and purchases. Qt Test runs the test
 * function once for each row of its data function, and a row names the kind of document, its date
 * and either the expected return time or the expected refusal text. Each run builds its own
 * backend, sets its clock, posts one document and then tries to return goods against it by two
 * refund methods. Refused rows also compare the number of returns and the stock with values read
 * beforehand.
 */
#include "owner_backend.h"
#include "support/test_main.h"

#include <QTest>

using devbackend::Json;

class ReturnDatesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A return is never dated before the document it comes back against: against a bill or
    // purchase of a later day it is refused with nothing changed; against one of a later hour the
    // same day it is dated at the document's own time; otherwise now. The clock stands at 10:00 in
    // India on 15 June 2026.
    void aReturnIsNeverDatedBeforeItsDocument_data()
    {
        // Column names and types must match the QFETCH calls in the test function, which look the
        // values up by name at run time.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("dated"); // the document's date
        QTest::addColumn<QString>("returnedAt"); // "" when refused
        QTest::addColumn<QString>("refusal");
        const QString now = QStringLiteral("2026-06-15T04:30:00.000Z");
        QTest::newRow("bill of the next day") << "bill" << "2026-06-16T04:30:00.000Z" << ""
                                              << "This bill is dated 16/06/2026: goods can come back against it from "
                                                 "that day on.";
        // 12:30 UTC is 18:00 in India, eight hours after the clock but on the same day, so the
        // return takes the bill's time instead of now.
        QTest::newRow("bill of a later hour today") << "bill" << "2026-06-15T12:30:00.000Z"
                                                    << "2026-06-15T12:30:00.000Z" << "";
        QTest::newRow("bill of the day before") << "bill" << "2026-06-14T04:30:00.000Z" << now << "";
        // Days are counted in India, not UTC: 18:30 UTC on the 15th is midnight starting the 16th
        // there, so this is refused although its UTC date equals the clock's.
        QTest::newRow("purchase of the next day") << "purchase" << "2026-06-15T18:30:00.000Z" << ""
                                                  << "This purchase is dated 16/06/2026: goods can come back against it "
                                                     "from that day on.";
        // The reverse case: the UTC date is the 14th, but in India it is midnight starting the
        // 15th. That is already past at 10:00, so the return is dated now.
        QTest::newRow("purchase of today") << "purchase" << "2026-06-14T18:30:00.000Z" << now << "";
    }
    void aReturnIsNeverDatedBeforeItsDocument()
    {
        QFETCH(QString, kind);
        QFETCH(QString, dated);
        QFETCH(QString, returnedAt);
        QFETCH(QString, refusal);
        OwnerBackend b;
        // Set before anything is posted, because createdAt is later compared as exact text, down
        // to the millisecond.
        b.setNow(*devbackend::parseInstant("2026-06-15T04:30:00.000Z"));
        const bool bill = kind == QLatin1String("bill");
        const Json document =
            bill ? parsed(b.post("/bills", Json{{"customerId", "cus_1"},
                                                {"items", Json::array({Json{{"productId", "prd_23"}, {"quantity", 2}}})},
                                                {"taxMode", "WITH_GST"},
                                                {"billDate", dated.toStdString()}}))
                 : parsed(b.post("/purchases", Json{{"supplierId", "sup_1"},
                                                    {"supplierName", "Deccan Wholesale"},
                                                    {"purchaseDate", dated.toStdString()},
                                                    {"items", Json::array({Json{{"productId", "prd_23"},
                                                                                {"quantity", 2},
                                                                                {"purchaseRate", 50},
                                                                                {"cgstPercent", 9},
                                                                                {"sgstPercent", 9},
                                                                                {"igstPercent", 0}}})}}));
        // Stops here with the reply as the message if the document was not created, since the
        // return bodies below need its id and its first item's id.
        QVERIFY2(document.contains("id"), document.dump().c_str());
        const std::string path = bill ? "/returns" : "/purchase-returns";
        // Both baselines are read after the document is posted, so its own effect on them is not
        // mistaken for that of a return.
        const std::size_t before = parsed(b.get(path)).size();
        const double stock = b.stockOf("prd_23");
        // A debit note and store credit alike: the method does not matter to the date.
        for (const char *method : {"ACCOUNT", bill ? "CREDIT_NOTE" : "DEBIT_NOTE"}) {
            // Each pass returns 1 of the 2 units on the document, so in accepted rows the second
            // method still has a unit left to return.
            Json body{{bill ? "billId" : "purchaseId", document["id"]},
                      {"reason", "Damaged"},
                      {"refundMethod", method},
                      {"accountId", "acc_hdfc"},
                      {"items", Json::array({Json{{bill ? "billItemId" : "purchaseItemId", document["items"][0]["id"]},
                                                  {"quantity", 1}}})}};
            const auto res = b.post(path, body);
            if (!refusal.isEmpty()) {
                QCOMPARE(res->status, 422);
                QCOMPARE(QString::fromStdString(replyMessage(res)), refusal);
                continue;
            }
            QCOMPARE(res->status, 201);
            QCOMPARE(QString::fromStdString(parsed(res)["createdAt"].get<std::string>()), returnedAt);
        }
        // Checked after the loop, so one comparison covers both refused attempts.
        if (!refusal.isEmpty()) {
            QCOMPARE(parsed(b.get(path)).size(), before);
            QCOMPARE(b.stockOf("prd_23"), stock);
        }
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file.
TESSALY_TEST(ReturnDatesTest)
#include "test_return_dates.moc"
