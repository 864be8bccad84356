#include "owner_backend.h"
#include "support/test_main.h"

#include <QTest>

#include <cmath>
#include <mutex>
#include <set>
#include <string>
#include <vector>

using devbackend::Json;

namespace {

long long paiseOf(const Json &amount)
{
    return std::llround(amount.get<double>() * 100);
}

// Why the document does not add up as sent: its total less what its notes took off the due and
// what was paid is not its due, a note's settlement is not its worth, or it hides returns it has
// (or claims some it has not). Empty when it adds up.
QString additionFault(const Json &document, const char *notesKey, bool returned)
{
    const std::string name = document.value("invoiceNumber", document.value("id", std::string()));
    if (!document[notesKey].is_array() || !document["hasReturns"].is_boolean())
        return QStringLiteral("%1 lists no notes").arg(QString::fromStdString(name));
    if (document["hasReturns"].get<bool>() != returned)
        return QStringLiteral("%1 says hasReturns %2").arg(QString::fromStdString(name)).arg(!returned);
    long long left = paiseOf(document["grandTotal"]) - paiseOf(document["paidAmount"]);
    for (const Json &note : document[notesKey]) {
        left -= paiseOf(note["dueReduction"]);
        const long long settled =
            paiseOf(note["dueReduction"]) + paiseOf(note["refundedAmount"]) + paiseOf(note["creditAmount"]);
        if (settled != paiseOf(note["amount"]))
            return QStringLiteral("%1: a note of %2 paise settles %3").arg(QString::fromStdString(name)).arg(
                paiseOf(note["amount"])).arg(settled);
    }
    if (left != paiseOf(document["dueAmount"]))
        return QStringLiteral("%1: total less notes and paid is %2 paise, due %3")
            .arg(QString::fromStdString(name))
            .arg(left)
            .arg(paiseOf(document["dueAmount"]));
    return {};
}

// Three units of Parle-G at 100 + 18 % (354, 118 a unit) for Asha Traders or from Deccan
// Wholesale, paid as given into HDFC.
Json documentBody(bool purchase, double paid)
{
    Json body = purchase ? Json{{"supplierId", "sup_1"},
                                {"supplierName", "Deccan Wholesale"},
                                {"purchaseDate", "2026-12-01T10:00:00.000Z"},
                                {"items",
                                 {{{"productId", "prd_23"}, {"quantity", 3}, {"purchaseRate", 100}, {"cgstPercent", 9},
                                   {"sgstPercent", 9}, {"igstPercent", 0}}}}}
                         : Json{{"customerId", "cus_1"},
                                {"taxMode", "WITH_GST"},
                                {"items", {{{"productId", "prd_23"}, {"quantity", 3}, {"unitPriceOverride", 100}}}}};
    if (paid > 0)
        body["payments"] = {{{"accountId", "acc_hdfc"}, {"amount", paid}}};
    return body;
}

// A return of one unit of the document's line.
Json returnBody(bool purchase, const Json &document, const QString &method)
{
    Json body{{purchase ? "purchaseId" : "billId", document["id"]},
              {"items", {{{purchase ? "purchaseItemId" : "billItemId", document["items"][0]["id"]}, {"quantity", 1}}}},
              {"reason", "Torn packet"},
              {"refundMethod", method.toStdString()}};
    if (method == QLatin1String("ACCOUNT"))
        body["accountId"] = "acc_hdfc";
    return body;
}

} // namespace

// A bill's or a purchase's notes, as its page and its PDF list them between the total and the
// due: every note, by its number, when, what it is worth and how it was settled.
class DueNotesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every bill and purchase of the seeds adds up as sent, its own reply, its row of the list and
    // (for a bill) its invoice alike, and says whether it has returns: a note the reply left out
    // would leave a page whose total, paid and due do not add up.
    void seededDocumentsAddUp_data()
    {
        QTest::addColumn<bool>("examples"); // the served shop's GST and return examples too
        QTest::newRow("default seed") << false;
        QTest::newRow("served seed") << true;
    }

    void seededDocumentsAddUp()
    {
        QFETCH(bool, examples);
        OwnerBackend b(OwnerBackend::demoStore(examples));
        std::set<std::string> returnedBills, returnedPurchases;
        std::vector<std::string> billIds, purchaseIds;
        {
            const std::unique_lock storeLock = b.backend->lockStore("org_1");
            devbackend::DemoStore &store = b.backend->store();
            for (const auto &r : store.returnBooks["org_1"].returns)
                returnedBills.insert(r.record["billId"].get<std::string>());
            for (const Json &r : store.purchaseReturnBooks["org_1"].returns)
                returnedPurchases.insert(r["purchaseId"].get<std::string>());
            for (const auto &document : store.billBooks["org_1"].documents) {
                if (document.family == "bills")
                    billIds.push_back(document.record["id"]);
            }
            for (const Json &purchase : store.purchaseBooks["org_1"].purchases)
                purchaseIds.push_back(purchase["id"]);
        }
        int notesListed = 0;
        for (const std::string &id : billIds) {
            const bool returned = returnedBills.contains(id);
            const Json bill = parsed(b.get("/bills/" + id));
            QCOMPARE(additionFault(bill, "creditNotes", returned), QString());
            notesListed += int(bill["creditNotes"].size());
            if (returned || !bill["creditNotes"].empty()) {
                QVERIFY(parsed(b.get("/bills/" + id + "/invoice"))["bill"] == bill);
                const Json listed = parsed(b.get("/bills?search=" + bill["invoiceNumber"].get<std::string>()));
                QVERIFY(listed["items"][0] == bill);
            }
        }
        for (const std::string &id : purchaseIds) {
            const Json purchase = parsed(b.get("/purchases/" + id));
            QCOMPARE(additionFault(purchase, "debitNotes", returnedPurchases.contains(id)), QString());
            notesListed += int(purchase["debitNotes"].size());
        }
        // The seeds' returns, every one listed: CN-0001 to CN-0004 and DN-1 to DN-3, and more with
        // the examples.
        QVERIFY(notesListed >= 7);
    }

    // One document, one unit of it (₹118) returned: the note is listed whatever became of it,
    // under the number the return goes by everywhere, with what it took off the due, paid back
    // and left as credit. A bill and a purchase settle, and read, by one rule: the status a note
    // leaves is the one a payment of the same amount would.
    void returnsAreListedWithTheirSettlement_data()
    {
        QTest::addColumn<bool>("purchase");
        QTest::addColumn<double>("paid");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QList<double>>("settled"); // off the due, refunded, left as credit
        QTest::addColumn<QString>("status");
        for (const bool purchase : {false, true}) {
            const char *kind = purchase ? "purchase" : "bill";
            const QString note = QString::fromLatin1(purchase ? "DEBIT_NOTE" : "CREDIT_NOTE");
            QTest::addRow("%s unpaid, refund to an account", kind)
                << purchase << 0.0 << "ACCOUNT" << QList<double>{118, 0, 0} << "PARTIAL";
            QTest::addRow("%s paid, refund to an account", kind)
                << purchase << 354.0 << "ACCOUNT" << QList<double>{0, 118, 0} << "PAID";
            QTest::addRow("%s paid less than a unit, refund", kind)
                << purchase << 100.0 << "ACCOUNT" << QList<double>{18, 100, 0} << "PARTIAL";
            QTest::addRow("%s unpaid, note", kind) << purchase << 0.0 << note << QList<double>{118, 0, 0} << "PARTIAL";
            QTest::addRow("%s part-paid, note beyond the due", kind)
                << purchase << 300.0 << note << QList<double>{54, 0, 64} << "PAID";
            QTest::addRow("%s paid, note all credit", kind)
                << purchase << 354.0 << note << QList<double>{0, 0, 118} << "PAID";
        }
    }

    void returnsAreListedWithTheirSettlement()
    {
        QFETCH(bool, purchase);
        QFETCH(double, paid);
        QFETCH(QString, method);
        QFETCH(QList<double>, settled);
        QFETCH(QString, status);
        OwnerBackend b;
        const std::string family = purchase ? "/purchases" : "/bills";
        const char *notesKey = purchase ? "debitNotes" : "creditNotes";
        const auto made = b.post(family, documentBody(purchase, paid));
        QCOMPARE(made->status, 201);
        const Json document = parsed(made);
        QCOMPARE(additionFault(document, notesKey, false), QString());
        QVERIFY(document[notesKey].empty());

        const auto res = b.post(purchase ? "/purchase-returns" : "/returns", returnBody(purchase, document, method));
        QCOMPARE(res->status, 201);
        const Json returned = parsed(res);
        const std::string path = family + "/" + document["id"].get<std::string>();
        const Json after = parsed(b.get(path));
        QCOMPARE(additionFault(after, notesKey, true), QString());
        QCOMPARE(QString::fromStdString(after["paymentStatus"].get<std::string>()), status);
        QCOMPARE(after[notesKey].size(), std::size_t(1));
        const Json &note = after[notesKey][0];
        QCOMPARE(paiseOf(note["amount"]), 11800LL);
        const QList<long long> shown{paiseOf(note["dueReduction"]), paiseOf(note["refundedAmount"]),
                                     paiseOf(note["creditAmount"])};
        QCOMPARE(shown, (QList<long long>{std::llround(settled[0] * 100), std::llround(settled[1] * 100),
                                          std::llround(settled[2] * 100)}));
        QVERIFY(note["appliedAt"] == returned["createdAt"]);
        const std::string number = purchase ? devbackend::PurchaseReturnBook::noteNumberOf(returned)
                                            : devbackend::ReturnBook::noteNumberOf(returned);
        QCOMPARE(QString::fromStdString(note[purchase ? "debitNoteNumber" : "creditNoteNumber"]),
                 QString::fromStdString(number));
        // A note issued is listed by its own number.
        const char *issued = purchase ? "debitNote" : "creditNote";
        if (returned[issued].is_object())
            QVERIFY(returned[issued][purchase ? "debitNoteNumber" : "creditNoteNumber"] == number);
        if (!purchase)
            QVERIFY(parsed(b.get(path + "/invoice"))["bill"] == after);
    }

    // Store credit applied to another bill of the customer is listed there, by the note's number,
    // for what was applied, all of it off the due; the bill it came from lists its note as credit
    // kept.
    void appliedCreditIsListedOnTheBillItSettles()
    {
        OwnerBackend b;
        const Json paidBill = parsed(b.post("/bills", documentBody(false, 354)));
        const Json credited = parsed(b.post("/returns", returnBody(false, paidBill, QStringLiteral("CREDIT_NOTE"))));
        const Json &issued = credited["creditNote"];
        QVERIFY(issued.is_object());
        const Json unpaid = parsed(b.post("/bills", documentBody(false, 0)));
        const std::string path = "/bills/" + unpaid["id"].get<std::string>();
        const auto applied = b.post(path + "/apply-credit-note", Json{{"creditNoteId", issued["id"]}, {"amount", 100}});
        QCOMPARE(applied->status, 200);
        // The reply, the bill read again and its row of the list say the same.
        const Json after = parsed(b.get(path));
        QVERIFY(parsed(applied) == after);
        QCOMPARE(additionFault(after, "creditNotes", false), QString());
        QCOMPARE(after["creditNotes"].size(), std::size_t(1));
        QVERIFY(after["creditNotes"][0]["creditNoteNumber"] == issued["creditNoteNumber"]);
        QCOMPARE(paiseOf(after["creditNotes"][0]["amount"]), 10000LL);
        QCOMPARE(paiseOf(after["creditNotes"][0]["dueReduction"]), 10000LL);
        QCOMPARE(paiseOf(after["dueAmount"]), 25400LL);
        QVERIFY(parsed(b.get("/bills?search=" + after["invoiceNumber"].get<std::string>()))["items"][0] == after);
        const Json source = parsed(b.get("/bills/" + paidBill["id"].get<std::string>()));
        QCOMPARE(additionFault(source, "creditNotes", true), QString());
        QCOMPARE(source["creditNotes"].size(), std::size_t(1));
        QCOMPARE(paiseOf(source["creditNotes"][0]["creditAmount"]), 11800LL);
    }
};

TESSALY_GUILESS_TEST(DueNotesTest)

#include "test_due_notes.moc"
