#include "owner_backend.h"
#include "support/test_main.h"

#include <QTest>

#include <algorithm>
#include <chrono>
#include <mutex>

using devbackend::Json;
using namespace std::chrono_literals;

namespace {

// A bill and a purchase as the app sends them, each with one line and one payment by HDFC.
struct EditedFamily {
    std::string path;     // "/bills" or "/purchases"
    std::string ledger;   // the party's statement
    std::string account;  // where the payment went
    Json body;
};

EditedFamily family(const QString &name)
{
    if (name == QLatin1String("bill"))
        return {"/bills", "/customers/cus_1/ledger", "acc_hdfc",
                Json{{"customerId", "cus_1"},
                     {"items", Json::array({Json{{"productId", "prd_23"}, {"quantity", 2}, {"unitPriceOverride", 100}}})},
                     {"payments", Json::array({Json{{"accountId", "acc_hdfc"}, {"amount", 100}}})},
                     {"taxMode", "WITH_GST"}}};
    return {"/purchases", "/suppliers/sup_1/ledger", "acc_hdfc",
            Json{{"supplierId", "sup_1"},
                 {"supplierName", "Deccan Wholesale"},
                 {"purchaseDate", "2026-12-10T18:30:00.000Z"},
                 {"items", Json::array({Json{{"productId", "prd_23"}, {"quantity", 2}, {"purchaseRate", 100},
                                             {"cgstPercent", 9}, {"sgstPercent", 9}, {"igstPercent", 0}}})},
                 {"payments", Json::array({Json{{"accountId", "acc_hdfc"}, {"amount", 100}}})}}};
}

// The edit's body: the document's quantity raised to 3, with the payments given (none: left out).
Json editOf(const EditedFamily &f, const std::optional<Json> &payments)
{
    Json edit = f.body;
    edit["items"][0]["quantity"] = 3;
    edit.erase("payments");
    if (payments)
        edit["payments"] = *payments;
    edit["reason"] = "Customer took one more";
    return edit;
}

int movementsOf(OwnerBackend &b, const std::string &accountId)
{
    return int(parsed(b.get("/accounts/" + accountId + "/transactions")).size());
}

} // namespace

class EditKeepsPaymentsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A payment that comes back as it was read stays the payment it was: its id and its day, in
    // the account and on the party's statement; the edit moves no money between days. A changed
    // one is what was typed, made on the day of the edit.
    void paymentsThroughAnEdit_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("sent"); // how the edit sends the payment
        QTest::addColumn<bool>("kept");
        for (const char *name : {"bill", "purchase"}) {
            QTest::addRow("%s, left out", name) << name << "left out" << true;
            QTest::addRow("%s, as read", name) << name << "as read" << true;
            QTest::addRow("%s, as read without its date", name) << name << "without date" << true;
            QTest::addRow("%s, amount changed", name) << name << "amount" << false;
            QTest::addRow("%s, account changed", name) << name << "account" << false;
            QTest::addRow("%s, another date", name) << name << "date" << false;
            QTest::addRow("%s, no such payment", name) << name << "unknown id" << false;
            QTest::addRow("%s, typed anew", name) << name << "typed" << false;
        }
    }
    void paymentsThroughAnEdit()
    {
        QFETCH(QString, family);
        QFETCH(QString, sent);
        QFETCH(bool, kept);
        OwnerBackend b;
        const EditedFamily f = ::family(family);
        const auto made = b.backend->now();
        const Json created = parsed(b.post(f.path, f.body));
        const Json paid = created["payments"][0];
        const std::string path = f.path + "/" + created["id"].get<std::string>();
        const int movements = movementsOf(b, f.account);

        // Edited three days later.
        b.setNow(made + 72h);
        std::optional<Json> payments = Json::array({paid});
        Json &line = (*payments)[0];
        if (sent == QLatin1String("left out"))
            payments.reset();
        else if (sent == QLatin1String("without date"))
            line.erase("paymentDate");
        else if (sent == QLatin1String("amount"))
            line["amount"] = 120;
        else if (sent == QLatin1String("account"))
            line["accountId"] = "acc_cash";
        else if (sent == QLatin1String("date"))
            line["paymentDate"] = "2026-12-01T10:00:00.000Z";
        else if (sent == QLatin1String("unknown id"))
            line["id"] = "bpy_none";
        else if (sent == QLatin1String("typed"))
            line = Json{{"accountId", "acc_hdfc"}, {"amount", 100}};
        const auto res = b.patch(path, editOf(f, payments));
        QCOMPARE(res->status, 200);
        const Json after = parsed(b.get(path))["payments"];
        QCOMPARE(int(after.size()), 1);
        QCOMPARE(after[0] == paid, kept);
        if (!kept) {
            QVERIFY(after[0]["id"] != paid["id"]);
            QVERIFY(after[0]["paymentDate"] != paid["paymentDate"]);
            return;
        }
        // The account's book has no movement for the edit, and the payment's stays on its day.
        QCOMPARE(movementsOf(b, f.account), movements);
        const Json ledger = parsed(b.get(f.ledger))["entries"];
        QVERIFY(std::any_of(ledger.begin(), ledger.end(), [&paid](const Json &entry) {
            return entry["type"] == "PAYMENT" && entry["date"] == paid["paymentDate"] && entry["credit"] == paid["amount"];
        }));
    }

    // Two payments, one kept and one dropped: the kept one keeps its day, the other's money goes
    // back out of its account; a payment's id or date that is not text is refused.
    void keptBesideChangedAndRefusals()
    {
        OwnerBackend b;
        EditedFamily f = family(QStringLiteral("bill"));
        f.body["payments"].push_back(Json{{"accountId", "acc_cash"}, {"amount", 50}});
        const Json created = parsed(b.post(f.path, f.body));
        const std::string path = f.path + "/" + created["id"].get<std::string>();
        const double cash = b.balanceOf("acc_cash");
        const auto made = b.backend->now();
        b.setNow(made + 24h);

        Json mistyped = created["payments"];
        mistyped[0]["id"] = 7;
        QCOMPARE(b.patch(path, editOf(f, mistyped))->status, 422);
        mistyped = created["payments"];
        mistyped[1]["paymentDate"] = nullptr;
        const auto refused = b.patch(path, editOf(f, mistyped));
        QCOMPARE(refused->status, 422);
        QCOMPARE(replyMessage(refused), std::string("A payment's paymentDate must be text."));

        const Json updated = parsed(b.patch(path, editOf(f, Json::array({created["payments"][0]}))));
        QCOMPARE(int(updated["payments"].size()), 1);
        QVERIFY(updated["payments"][0] == created["payments"][0]);
        QCOMPARE(b.balanceOf("acc_cash"), cash - 50);
        // The same payment sent twice is kept once; the second is a new one.
        const Json twice = parsed(b.patch(path, editOf(f, Json::array({created["payments"][0], created["payments"][0]}))));
        QVERIFY(twice["payments"][0] == created["payments"][0]);
        QVERIFY(twice["payments"][1]["id"] != created["payments"][0]["id"]);
    }
};

TESSALY_TEST(EditKeepsPaymentsTest)
#include "test_edit_keeps_payments.moc"
