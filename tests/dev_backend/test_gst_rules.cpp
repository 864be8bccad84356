#include "owner_backend.h"
#include "support/test_main.h"

#include <QTest>

#include <functional>

using devbackend::Json;

namespace {

using Instant = devbackend::DemoStore::TimePoint;

Instant instantOf(const std::string &iso)
{
    return *devbackend::parseInstant(iso);
}

// Moves the back-end's clock to iso; the owner's token stays good whatever the day.
void setClock(OwnerBackend &b, const std::string &iso)
{
    const Instant at = instantOf(iso);
    b.backend->setNow([at] { return at; });
    const std::unique_lock accounts = b.backend->lockAccounts();
    b.backend->store().accessTokens["shop"].expiresAt = Instant::max();
}

std::string today(OwnerBackend &b)
{
    return devbackend::isoInstant(b.backend->now());
}

// One pack of Parle-G bought at 80 and 18 %.
Json boughtLine()
{
    return Json{{"productId", "prd_23"}, {"quantity", 1},     {"purchaseRate", 80},
                {"cgstPercent", 9},      {"sgstPercent", 9},  {"igstPercent", 0}};
}

// A GSTIN sent to one route: the status, the refusal's message, and the GSTIN the route kept.
struct GstinOutcome {
    int status = 0;
    std::string message;
    std::string kept;
};

GstinOutcome partyOutcome(const httplib::Result &res)
{
    return {res->status, replyMessage(res), parsed(res).value("gstin", Json("")).is_string()
                                                ? parsed(res).value("gstin", std::string())
                                                : std::string()};
}

GstinOutcome purchaseOutcome(const httplib::Result &res)
{
    const Json reply = parsed(res);
    return {res->status, replyMessage(res),
            reply.value("supplierGstin", Json("")).is_string() ? reply.value("supplierGstin", std::string()) : ""};
}

// Every way a GSTIN reaches the store: the party forms, the shop's own profile, a supplier typed
// on a purchase or an order, and the import of customers.
const std::vector<std::pair<const char *, std::function<GstinOutcome(OwnerBackend &, const std::string &)>>> gstinRoutes{
    {"new customer",
     [](OwnerBackend &b, const std::string &gstin) {
         return partyOutcome(b.post("/customers", Json{{"name", "Patil Traders"}, {"gstin", gstin}}));
     }},
    {"new supplier",
     [](OwnerBackend &b, const std::string &gstin) {
         return partyOutcome(b.post("/suppliers", Json{{"name", "Patil Traders"}, {"gstin", gstin}}));
     }},
    {"edited customer",
     [](OwnerBackend &b, const std::string &gstin) {
         return partyOutcome(b.patch("/customers/cus_2", Json{{"name", "Kiran Stores"}, {"gstin", gstin}}));
     }},
    {"new shop",
     [](OwnerBackend &b, const std::string &gstin) {
         return partyOutcome(b.post("/organizations", Json{{"name", "Patil Traders"}, {"gstin", gstin}}));
     }},
    {"shop profile",
     [](OwnerBackend &b, const std::string &gstin) {
         return partyOutcome(b.patch("/organizations/me", Json{{"name", "Sharma General Store"}, {"gstin", gstin}}));
     }},
    {"supplier typed on a purchase",
     [](OwnerBackend &b, const std::string &gstin) {
         return purchaseOutcome(b.post(
             "/purchases", Json{{"supplierName", "Patil Traders"},
                                {"supplierGstin", gstin},
                                {"purchaseDate", today(b)},
                                {"items", {boughtLine()}}}));
     }},
    {"supplier typed on an order",
     [](OwnerBackend &b, const std::string &gstin) {
         return purchaseOutcome(b.post(
             "/purchase-orders", Json{{"supplierName", "Patil Traders"},
                                      {"supplierGstin", gstin},
                                      {"items", {boughtLine()}}}));
     }},
    {"imported customer",
     [](OwnerBackend &b, const std::string &gstin) {
         const httplib::MultipartFormDataItems items{{"mapping", R"({"0":"name","1":"gstin"})", "", ""},
                                                     {"file", "Name,GSTIN\nPatil Traders," + gstin + "\n", "c.csv",
                                                      "text/csv"}};
         const auto res = b.client->Post("/import/customers", {{"Authorization", "Bearer shop"}}, items);
         const Json reply = parsed(res);
         if (reply.value("failed", 0) > 0)
             return GstinOutcome{422, reply["errors"][0]["message"].get<std::string>(), ""};
         const std::unique_lock storeLock = b.backend->lockStore("org_1");
         const auto *party = devbackend::PartyRecord::findNamed(b.backend->store().customerBooks["org_1"].customers,
                                                                "Patil Traders");
         return GstinOutcome{party ? 201 : res->status, "", party ? party->gstin.value_or("") : ""};
     }},
};

// A walk-in bill of one line of Parle-G.
Json walkInBill(const std::string &billDate)
{
    return Json{{"taxMode", "WITH_GST"},
                {"billDate", billDate},
                {"items", {{{"productId", "prd_23"}, {"quantity", 1}}}}};
}

} // namespace

// What GST law forbids is refused at the back-end's shared steps, saying what is wrong: a GSTIN
// that is not one, a B2B line without its HSN code, a date outside GST; a credit note past its
// time limit lowers no tax, and one against a bill that still owes comes off that first.
class GstRulesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void gstinIsCheckedWhereverItComesIn_data()
    {
        QTest::addColumn<QString>("gstin");
        QTest::addColumn<QString>("message"); // empty: taken
        QTest::addColumn<QString>("kept");
        QTest::newRow("valid") << "27AAPFU0939F1ZV" << "" << "27AAPFU0939F1ZV";
        QTest::newRow("valid, another state") << "29AAPFU0939F1ZR" << "" << "29AAPFU0939F1ZR";
        QTest::newRow("other territory") << "97AAPFU0939F1ZO" << "" << "97AAPFU0939F1ZO";
        QTest::newRow("lower case is read as upper case") << "27aapfu0939f1zv" << "" << "27AAPFU0939F1ZV";
        QTest::newRow("wrong check character")
            << "27AAPFU0939F1ZW" << "GSTIN check character (the last) does not match the rest: look for a typing mistake."
            << "";
        QTest::newRow("old demo GSTIN") << "27ABCDE1234F1Z5"
                                        << "GSTIN check character (the last) does not match the rest: look for a typing "
                                           "mistake."
                                        << "";
        QTest::newRow("state 99") << "99AAPFU0939F1ZK" << "GSTIN starts with 99, which is not a GST state or territory code."
                                  << "";
        QTest::newRow("state 00") << "00AAPFU0939F1ZB" << "GSTIN starts with 00, which is not a GST state or territory code."
                                  << "";
        QTest::newRow("state 39") << "39AAPFU0939F1ZQ" << "GSTIN starts with 39, which is not a GST state or territory code."
                                  << "";
        QTest::newRow("no PAN shape") << "27AAPF10939F1ZO"
                                      << "GSTIN characters 3 to 12 must be a PAN: five letters, four digits and a letter."
                                      << "";
        QTest::newRow("registration number 0")
            << "27AAPFU0939F0ZW" << "GSTIN character 13 counts registrations under the PAN and cannot be 0." << "";
        QTest::newRow("digit where Z stands") << "27AAPFU0939F11S" << "GSTIN character 14 must be a letter (Z for most)."
                                              << "";
        QTest::newRow("14 characters") << "27AAPFU0939F1Z" << "GSTIN must have 15 characters; this one has 14." << "";
        QTest::newRow("a dash") << "27AAPFU-939F1ZV" << "GSTIN may hold only letters and digits." << "";
    }

    void gstinIsCheckedWhereverItComesIn()
    {
        QFETCH(QString, gstin);
        QFETCH(QString, message);
        QFETCH(QString, kept);
        for (const auto &[route, send] : gstinRoutes) {
            OwnerBackend b;
            const GstinOutcome outcome = send(b, gstin.toStdString());
            const QByteArray where = QByteArray(route) + ": " + QByteArray::fromStdString(outcome.message);
            if (message.isEmpty()) {
                QVERIFY2(outcome.status == 200 || outcome.status == 201, where.constData());
                QVERIFY2(outcome.kept == kept.toStdString(), where.constData());
            } else {
                QVERIFY2(outcome.status == 422, where.constData());
                QVERIFY2(outcome.message == message.toStdString(), where.constData());
            }
        }
    }

    // What was stored before the check is read as it is: a bill to such a customer still prices,
    // a purchase from such a saved supplier is still made.
    void storedGstinsAreReadAsTheyAre()
    {
        OwnerBackend b;
        {
            const std::unique_lock storeLock = b.backend->lockStore("org_1");
            b.backend->store().customerBooks["org_1"].customers[1].gstin = "27ABCDE1234F1Z5";
            b.backend->store().supplierBooks["org_1"].suppliers[0].gstin = "27ABCDE1234F1Z5";
        }
        const auto bill = b.post("/bills", Json{{"customerId", "cus_2"},
                                                {"taxMode", "WITH_GST"},
                                                {"items", {{{"productId", "prd_23"}, {"quantity", 1}}}}});
        QCOMPARE(bill->status, 201);
        QCOMPARE(parsed(bill)["customerGstin"].get<std::string>(), std::string("27ABCDE1234F1Z5"));
        const auto purchase = b.post("/purchases", Json{{"supplierId", "sup_1"},
                                                        {"supplierName", "Deccan Wholesale"},
                                                        {"supplierGstin", "27ABCDE1234F1Z5"},
                                                        {"purchaseDate", today(b)},
                                                        {"items", {boughtLine()}}});
        QCOMPARE(purchase->status, 201);
        QCOMPARE(parsed(b.get("/customers/cus_2/ledger"))["customer"]["gstin"].get<std::string>(),
                 std::string("27ABCDE1234F1Z5"));
    }

    void b2bLinesNeedAnHsnCode_data()
    {
        QTest::addColumn<QString>("customer"); // empty: walk-in
        QTest::addColumn<QString>("taxMode");
        QTest::addColumn<QString>("hsn"); // of the line's product; empty: none
        QTest::addColumn<QString>("message"); // empty: made
        const QString rule = QStringLiteral(". A bill to a customer with a GSTIN needs an HSN code of at least 4 digits on "
                                            "every line: add it to the product in Products, or bill without the customer.");
        QTest::newRow("registered customer, no HSN") << "cus_1" << "WITH_GST" << "" << "Loose Jaggery has no HSN code" + rule;
        QTest::newRow("registered customer, 3 digits kept from before")
            << "cus_1" << "WITH_GST" << "170" << "Loose Jaggery has the HSN code 170, under 4 digits" + rule;
        QTest::newRow("registered customer, reverse charge, no HSN")
            << "cus_5" << "REVERSE_GST" << "" << "Loose Jaggery has no HSN code" + rule;
        QTest::newRow("registered customer, HSN") << "cus_1" << "WITH_GST" << "1701" << "";
        QTest::newRow("registered customer, without GST") << "cus_1" << "WITHOUT_GST" << "" << "";
        QTest::newRow("walk-in, no HSN") << "" << "WITH_GST" << "" << "";
        QTest::newRow("customer without a GSTIN, no HSN") << "cus_2" << "WITH_GST" << "" << "";
    }

    // The refusal comes from the preview as from the bill, so the bill form shows it before the
    // bill is completed; nothing is made.
    void b2bLinesNeedAnHsnCode()
    {
        QFETCH(QString, customer);
        QFETCH(QString, taxMode);
        QFETCH(QString, hsn);
        QFETCH(QString, message);
        OwnerBackend b;
        {
            const std::unique_lock storeLock = b.backend->lockStore("org_1");
            devbackend::CatalogStore &catalog = b.backend->store().catalogs["org_1"];
            devbackend::CatalogStore::Product jaggery = catalog.products.front();
            jaggery.id = "prd_jaggery";
            jaggery.name = "Loose Jaggery";
            jaggery.hsnSacCode = hsn.isEmpty() ? std::nullopt : std::optional(hsn.toStdString());
            catalog.products.push_back(jaggery);
        }
        Json body{{"taxMode", taxMode.toStdString()},
                  {"items", {{{"productId", "prd_23"}, {"quantity", 1}}, {{"productId", "prd_jaggery"}, {"quantity", 2}}}}};
        if (!customer.isEmpty())
            body["customerId"] = customer.toStdString();
        const std::size_t bills = [&b] {
            const std::unique_lock storeLock = b.backend->lockStore("org_1");
            return b.backend->store().billBooks["org_1"].documents.size();
        }();
        for (const char *path : {"/bills/preview", "/bills"}) {
            const auto res = b.post(path, body);
            QCOMPARE(QString::fromStdString(replyMessage(res)), message);
            QCOMPARE(res->status, message.isEmpty() ? (path == std::string("/bills") ? 201 : 200) : 422);
        }
        const std::unique_lock storeLock = b.backend->lockStore("org_1");
        QCOMPARE(b.backend->store().billBooks["org_1"].documents.size(), bills + (message.isEmpty() ? 1 : 0));
    }

    void documentDatesStayWithinGst_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("message"); // empty: taken
        // Recorded at 11:30 on 16 December 2026 in India.
        const QString before = QStringLiteral(" cannot be before 01/07/2017, when GST began.");
        const QString ahead = QStringLiteral(" cannot be more than a year ahead (after 16/12/2027).");
        QTest::newRow("bill on 1 July 2017, first minute in India") << "/bills" << "2017-06-30T18:30:00.000Z" << "";
        QTest::newRow("bill on 30 June 2017 in India") << "/bills" << "2017-06-30T18:29:59.999Z" << "Bill date" + before;
        QTest::newRow("bill of 1970") << "/bills" << "1970-01-01T00:00:00.000Z" << "Bill date" + before;
        QTest::newRow("bill of the year 1") << "/bills" << "0001-01-01T00:00:00.000Z" << "Bill date" + before;
        QTest::newRow("bill a year ahead, last minute in India") << "/bills" << "2027-12-16T18:29:59.999Z" << "";
        QTest::newRow("bill a year and a day ahead") << "/bills" << "2027-12-16T18:30:00.000Z" << "Bill date" + ahead;
        QTest::newRow("bill of 9999") << "/bills" << "9999-12-31T00:00:00.000Z" << "Bill date" + ahead;
        QTest::newRow("purchase of 1970") << "/purchases" << "1970-01-01T00:00:00.000Z" << "Purchase date" + before;
        QTest::newRow("purchase on 1 July 2017") << "/purchases" << "2017-07-01T04:30:00.000Z" << "";
        QTest::newRow("expense of 9999") << "/expenses" << "9999-12-31T00:00:00.000Z" << "Expense date" + ahead;
        QTest::newRow("expense of 2016") << "/expenses" << "2016-05-01T04:30:00.000Z" << "Expense date" + before;
        QTest::newRow("expense today") << "/expenses" << "2026-12-16T06:00:00.000Z" << "";
    }

    void documentDatesStayWithinGst()
    {
        QFETCH(QString, path);
        QFETCH(QString, date);
        QFETCH(QString, message);
        OwnerBackend b;
        setClock(b, "2026-12-16T06:00:00.000Z");
        const std::string day = date.toStdString();
        const Json body = path == "/bills"     ? walkInBill(day)
                          : path == "/purchases" ? Json{{"supplierName", "Patil Traders"},
                                                        {"purchaseDate", day},
                                                        {"items", {boughtLine()}}}
                                                 : Json{{"amount", 120}, {"accountId", "acc_cash"}, {"expenseDate", day}};
        const auto res = b.post(path.toStdString(), body);
        QCOMPARE(QString::fromStdString(replyMessage(res)), message);
        QCOMPARE(res->status, message.isEmpty() ? 201 : 422);
    }

    // A bill's date edited out of range is refused like a new one.
    void editedBillDateIsChecked()
    {
        OwnerBackend b;
        setClock(b, "2026-12-16T06:00:00.000Z");
        const Json made = parsed(b.post("/bills", walkInBill("2026-12-16T06:00:00.000Z")));
        Json edit = walkInBill("1970-01-01T00:00:00.000Z");
        edit["reason"] = "Wrong day";
        const auto res = b.patch("/bills/" + made["id"].get<std::string>(), edit);
        QCOMPARE(res->status, 422);
        QCOMPARE(replyMessage(res), std::string("Bill date cannot be before 01/07/2017, when GST began."));
    }

    void creditNoteHasItsTimeLimit_data()
    {
        QTest::addColumn<QString>("billDate");
        QTest::addColumn<QString>("returnedAt");
        QTest::addColumn<bool>("lowersTax");
        QTest::newRow("bill of April 2025, returned 30 November 2026, last minute in India")
            << "2025-04-01T05:00:00.000Z" << "2026-11-30T18:29:59.000Z" << true;
        QTest::newRow("bill of April 2025, returned 1 December 2026 in India")
            << "2025-04-01T05:00:00.000Z" << "2026-11-30T18:30:00.000Z" << false;
        QTest::newRow("bill of 31 March 2026 (the same year), returned 17 December 2026")
            << "2026-03-31T12:00:00.000Z" << "2026-12-17T06:00:00.000Z" << false;
        QTest::newRow("bill of 1 April 2026 in India, returned 17 December 2026")
            << "2026-03-31T18:30:00.000Z" << "2026-12-17T06:00:00.000Z" << true;
    }

    // Past the limit the return still takes the goods back and gives the same money, but its
    // lines carry no tax and GSTR-1 does not file it.
    void creditNoteHasItsTimeLimit()
    {
        QFETCH(QString, billDate);
        QFETCH(QString, returnedAt);
        QFETCH(bool, lowersTax);
        OwnerBackend b;
        setClock(b, returnedAt.toStdString());
        Json body = walkInBill(billDate.toStdString());
        body["customerId"] = "cus_1";
        const Json bill = parsed(b.post("/bills", body));
        QVERIFY(bill.contains("id"));
        const auto res = b.post("/returns", Json{{"billId", bill["id"]},
                                                 {"items", {{{"billItemId", bill["items"][0]["id"]}, {"quantity", 1}}}},
                                                 {"reason", "Damaged"},
                                                 {"refundMethod", "CREDIT_NOTE"}});
        QCOMPARE(res->status, 201);
        const Json returned = parsed(res);
        QCOMPARE(returned["taxAdjusted"].get<bool>(), lowersTax);
        QCOMPARE(returned["totalRefundAmount"].get<double>(), bill["grandTotal"].get<double>());
        const Json &line = returned["items"][0];
        QCOMPARE(line["cgstAmount"].get<double>() + line["sgstAmount"].get<double>(),
                 lowersTax ? bill["cgstAmount"].get<double>() + bill["sgstAmount"].get<double>() : 0.0);
        QCOMPARE(line["taxableAmount"].get<double>(),
                 lowersTax ? bill["taxableAmount"].get<double>() : line["refundAmount"].get<double>());

        const Json gstr1 = parsed(b.get("/reports/gstr1?from=2026-10-31T18:30:00.000Z&to=2026-12-31T18:29:59.999Z"));
        bool filed = false;
        for (const Json &note : gstr1["creditNotes"])
            filed = filed || note["id"] == returned["creditNote"]["id"];
        QCOMPARE(filed, lowersTax);
    }

    void creditNoteComesOffTheDueFirst_data()
    {
        QTest::addColumn<double>("unpaid"); // what the bill still owes before the return
        QTest::newRow("return smaller than the due") << 1000.0;
        QTest::newRow("return larger than the due") << 50.0;
        QTest::newRow("nothing due") << 0.0;
    }

    // Only what the bill no longer owes becomes store credit; the customer owes the same in all.
    void creditNoteComesOffTheDueFirst()
    {
        QFETCH(double, unpaid);
        OwnerBackend b;
        const double owedBefore = parsed(b.get("/customers/cus_1/ledger"))["totalDue"].get<double>();
        Json body{{"customerId", "cus_1"},
                  {"taxMode", "WITH_GST"},
                  {"items", {{{"productId", "prd_23"}, {"quantity", 4}}, {{"productId", "prd_12"}, {"quantity", 2}}}}};
        const double total = parsed(b.post("/bills/preview", body))["grandTotal"].get<double>();
        if (unpaid < total)
            body["payments"] = {{{"accountId", "acc_hdfc"}, {"amount", total - unpaid}}};
        const Json bill = parsed(b.post("/bills", body));
        const double due = bill["dueAmount"].get<double>();
        QCOMPARE(due, std::min(unpaid, total));

        const auto res = b.post("/returns", Json{{"billId", bill["id"]},
                                                 {"items", {{{"billItemId", bill["items"][1]["id"]}, {"quantity", 1}}}},
                                                 {"reason", "Seal broken"},
                                                 {"refundMethod", "CREDIT_NOTE"}});
        QCOMPARE(res->status, 201);
        const Json returned = parsed(res);
        const double worth = returned["totalRefundAmount"].get<double>();
        const double offDue = std::min(worth, due);
        QCOMPARE(returned["dueReduction"].get<double>(), offDue);
        QCOMPARE(returned["creditNote"]["amount"].get<double>(), worth);
        QCOMPARE(returned["creditNote"]["remainingAmount"].get<double>(), std::round((worth - offDue) * 100) / 100);
        const Json after = parsed(b.get("/bills/" + bill["id"].get<std::string>()));
        QCOMPARE(after["dueAmount"].get<double>(), std::round((due - offDue) * 100) / 100);
        QCOMPARE(after["paymentStatus"].get<std::string>(), std::string(due - offDue > 0.001 ? "PARTIAL" : "PAID"));
        const Json ledger = parsed(b.get("/customers/cus_1/ledger"));
        QCOMPARE(ledger["totalDue"].get<double>(), std::round((owedBefore + due - worth) * 100) / 100);
        const Json &last = ledger["entries"].back();
        QCOMPARE(last["balance"].get<double>(), ledger["totalDue"].get<double>());
    }
};

TESSALY_GUILESS_TEST(GstRulesTest)
#include "test_gst_rules.moc"
