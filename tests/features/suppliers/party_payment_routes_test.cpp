#include "party_payment_routes_test.h"

#include "features/customers/customers_session.h"

#include "core/accounts/account_repository.h"
#include "core/customers/customer_repository.h"
#include "core/party_payments/party_payment_list_controller.h"
#include "dev_backend/dev_backend.h"
#include "features/suppliers/supplier_ledger_sheet.h"
#include "features/suppliers/suppliers_pages.h"
#include "support/reply_json.h"
#include "support/test_main.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

using devbackend::Json;

namespace {

// The demo back-end on an ephemeral port, with tokens of the owner ("shop"), of the view-only
// member ("viewer") and of a member who may manage billing but only view purchases ("biller").
struct PartyPaymentBackend {
    std::unique_ptr<devbackend::DevBackend> backend;
    std::unique_ptr<httplib::Client> client;

    PartyPaymentBackend()
    {
        devbackend::DemoStore store = devbackend::DemoStore::withDemoData();
        const auto later = std::chrono::system_clock::now() + std::chrono::hours(1);
        store.accessTokens["shop"] = {"usr_1", "org_1", later};
        store.accessTokens["viewer"] = {"usr_4", "org_1", later};
        Json biller = devbackend::DemoStore::permissionsAll("VIEW");
        biller["billing"] = "MANAGE";
        store.users["usr_9"] = {"usr_9", "biller@demo.tessaly.in"};
        store.memberships.push_back({"usr_9", "org_1", "STAFF", biller});
        store.accessTokens["biller"] = {"usr_9", "org_1", later};
        backend = std::make_unique<devbackend::DevBackend>(std::move(store));
        backend->setLogger([](const std::string &) {});
        client = std::make_unique<httplib::Client>("127.0.0.1", backend->start());
        client->set_url_encode(false);
    }

    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(backend->port()); }

    static httplib::Headers auth(const std::string &token) { return {{"Authorization", "Bearer " + token}}; }

    httplib::Result get(const std::string &path, const std::string &token = "shop")
    {
        return client->Get(path.c_str(), auth(token));
    }
    httplib::Result post(const std::string &path, const Json &body, const std::string &token = "shop")
    {
        return client->Post(path.c_str(), auth(token), body.dump(), "application/json");
    }

    double balanceOf(const std::string &accountId)
    {
        for (const Json &account : Json::parse(get("/accounts")->body)) {
            if (account["id"] == accountId)
                return account["balance"].get<double>();
        }
        return -1;
    }
};

} // namespace

void PartyPaymentRoutesTest::suppliersAreSeededSortedAndSearchable()
{
    PartyPaymentBackend b;
    const Json all = parsed(b.get("/suppliers"));
    QVERIFY(all["total"].is_number_integer());
    QCOMPARE(all["total"].get<int>(), 15);
    QCOMPARE(all["items"][0]["name"].get<std::string>(), std::string("Annapurna Flour Mills"));
    const Json found = parsed(b.get("/suppliers?search=deccan+w"));
    QCOMPARE(found["total"].get<int>(), 1);
    QCOMPARE(found["items"][0]["name"].get<std::string>(), std::string("Deccan Wholesale"));
    QCOMPARE(parsed(b.get("/suppliers?search=mehtapackaging"))["total"].get<int>(), 1); // the e-mail
    QCOMPARE(b.get("/suppliers", "viewer")->status, 200);
}

void PartyPaymentRoutesTest::supplierChangesNeedPurchasesRights()
{
    PartyPaymentBackend b;
    for (const std::string token : {"viewer", "biller"}) {
        const auto refused = b.post("/suppliers", Json{{"name", "Acme"}}, token);
        QCOMPARE(refused->status, 403);
        QVERIFY(parsed(refused)["message"].is_string());
    }
    const auto created = b.post("/suppliers", Json{{"name", " Acme "}, {"phone", "9822012345"}});
    QCOMPARE(created->status, 201);
    const std::string id = parsed(created)["id"];
    // The update is the whole record: the phone left out is cleared.
    const auto updated =
        b.client->Patch(("/suppliers/" + id).c_str(), PartyPaymentBackend::auth("shop"), R"({"name":"Acme Traders"})",
                        "application/json");
    QCOMPARE(updated->status, 200);
    QVERIFY(parsed(updated)["phone"].is_null());
    QCOMPARE(b.client->Delete(("/suppliers/" + id).c_str(), PartyPaymentBackend::auth("viewer"))->status, 403);
    QCOMPARE(b.client->Delete(("/suppliers/" + id).c_str(), PartyPaymentBackend::auth("shop"))->status, 204);
    QCOMPARE(parsed(b.get("/suppliers"))["total"].get<int>(), 15);
}

void PartyPaymentRoutesTest::supplierBodiesAreChecked_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("blank name") << QByteArray(R"({"name":"   "})");
    QTest::newRow("no name") << QByteArray(R"({"phone":"9822012345"})");
    QTest::newRow("short GSTIN") << QByteArray(R"({"name":"Acme","gstin":"27AAA"})");
}

void PartyPaymentRoutesTest::supplierBodiesAreChecked()
{
    QFETCH(QByteArray, body);
    PartyPaymentBackend b;
    const auto res = b.post("/suppliers", Json::parse(body.toStdString()));
    QCOMPARE(res->status, 422);
    QVERIFY(parsed(res)["message"].is_string());
}

void PartyPaymentRoutesTest::paymentsListNewestFirst()
{
    PartyPaymentBackend b;
    const Json in = parsed(b.get("/payments-in"));
    QCOMPARE(in["total"].get<int>(), 5);
    QVERIFY(in["total"].is_number_integer());
    for (std::size_t i = 1; i < in["items"].size(); ++i)
        QVERIFY(in["items"][i - 1]["paymentDate"].get<std::string>() >= in["items"][i]["paymentDate"].get<std::string>());
    int walkIns = 0;
    for (const Json &p : in["items"])
        walkIns += p["customerId"].is_null() && p["note"].is_string() ? 1 : 0;
    QCOMPARE(walkIns, 1);
    const Json out = parsed(b.get("/payments-out"));
    QCOMPARE(out["total"].get<int>(), 3);
    int toDeccan = 0;
    for (const Json &p : out["items"]) {
        QCOMPARE(p["direction"].get<std::string>(), std::string("OUT"));
        toDeccan += p["partyName"] == "Deccan Wholesale" ? 1 : 0;
    }
    QCOMPARE(toDeccan, 2);
}

void PartyPaymentRoutesTest::paymentBodiesAreChecked_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("unknown account") << QByteArray(R"({"partyName":"A","accountId":"acc_x","amount":5})");
    QTest::newRow("no account") << QByteArray(R"({"partyName":"A","amount":5})");
    QTest::newRow("unknown customer") << QByteArray(R"({"customerId":"cus_x","accountId":"acc_cash","amount":5})");
    QTest::newRow("unknown supplier") << QByteArray(R"({"supplierId":"sup_x","accountId":"acc_cash","amount":5})");
    QTest::newRow("zero amount") << QByteArray(R"({"partyName":"A","accountId":"acc_cash","amount":0})");
    QTest::newRow("negative amount") << QByteArray(R"({"partyName":"A","accountId":"acc_cash","amount":-5})");
    QTest::newRow("no party") << QByteArray(R"({"accountId":"acc_cash","amount":5})");
}

void PartyPaymentRoutesTest::paymentBodiesAreChecked()
{
    QFETCH(QByteArray, body);
    PartyPaymentBackend b;
    const double cash = b.balanceOf("acc_cash");
    const auto res = b.post("/payments-in", Json::parse(body.toStdString()));
    QCOMPARE(res->status, 422);
    QVERIFY(parsed(res)["message"].is_string());
    QCOMPARE(b.balanceOf("acc_cash"), cash);
}

void PartyPaymentRoutesTest::paymentsNeedTheirModulesRights()
{
    PartyPaymentBackend b;
    const Json body{{"partyName", "Ravi"}, {"accountId", "acc_cash"}, {"amount", 10}};
    QCOMPARE(b.post("/payments-in", body, "viewer")->status, 403);
    QCOMPARE(b.post("/payments-out", body, "viewer")->status, 403);
    QCOMPARE(b.post("/payments-out", body, "biller")->status, 403);
    QCOMPARE(b.post("/payments-in", body, "biller")->status, 201);
}

void PartyPaymentRoutesTest::paymentOutNamesTheSupplier()
{
    PartyPaymentBackend b;
    const double bank = b.balanceOf("acc_hdfc");
    const auto res = b.post("/payments-out", Json{{"supplierId", "sup_2"}, {"accountId", "acc_hdfc"}, {"amount", 120.5}});
    QCOMPARE(res->status, 201);
    const Json payment = parsed(res);
    QCOMPARE(payment["partyName"].get<std::string>(), std::string("Mehta Packaging"));
    QCOMPARE(payment["direction"].get<std::string>(), std::string("OUT"));
    QCOMPARE(b.balanceOf("acc_hdfc"), bank - 120.5);
    const Json movements = parsed(b.get("/accounts/acc_hdfc/transactions"));
    bool moved = false;
    for (const Json &m : movements)
        moved = moved || (m["type"] == "PAYMENT_OUT" && m["amount"].get<double>() == -120.5);
    QVERIFY(moved);
}

void PartyPaymentRoutesTest::paymentInFromTheClientRaisesTheCash()
{
    PartyPaymentBackend b;
    const double cash = b.balanceOf("acc_cash");
    CustomersSession session(b.baseUrl());
    session.signIn(QStringLiteral("shop"), QStringLiteral("org_1"));
    PartyPaymentListController controller(
        PartyPaymentRepository(ApiClient(createResilientClient(), b.baseUrl()), QStringLiteral("/payments-in")),
        session.auth);
    CreatePartyPaymentInput input;
    input.customerId = QStringLiteral("cus_1");
    input.accountId = QStringLiteral("acc_cash");
    input.amount = 500;
    const auto created = runTask(controller.create(input, QStringLiteral("key-1")));
    QCOMPARE(created.value, std::optional(true));
    QVERIFY(!controller.error());
    QCOMPARE(controller.total(), 6);
    QCOMPARE(controller.items().first().partyName, QStringLiteral("Asha Traders"));
    QCOMPARE(b.balanceOf("acc_cash"), cash + 500);

    // The customer's statement credits it, with no bill to settle.
    CustomerRepository customers(ApiClient(createResilientClient(), b.baseUrl()));
    const auto request = [customers](QString token) { return customers.getLedger(token, QStringLiteral("cus_1")); };
    const auto ledger = runTask(session.auth.authorizedRequest(request));
    QVERIFY(ledger.value);
    const QList<PartyLedgerEntry> &entries = ledger.value->entries;
    const auto line = std::find_if(entries.begin(), entries.end(), [&](const PartyLedgerEntry &entry) {
        return entry.type == QLatin1String("PAYMENT") && entry.credit == 500 && !entry.billId
               && entry.date.secsTo(QDateTime::currentDateTimeUtc()) < 600;
    });
    QVERIFY(line != entries.end());
    QCOMPARE(line->debit, 0.0);
    QCOMPARE(line->description, QStringLiteral("Payment received"));
    QCOMPARE(entries.last().balance, line->balance);
}

// Deccan Wholesale: five purchases, two paid in part, and two payments out; Mehta Packaging's
// seventy lines; a supplier without purchases; an unknown one.
void PartyPaymentRoutesTest::supplierLedgerListsPurchasesAndPaymentsOut()
{
    PartyPaymentBackend b;
    const Json deccan = parsed(b.get("/suppliers/sup_1/ledger", "viewer"));
    QCOMPARE(deccan["supplier"]["name"].get<std::string>(), std::string("Deccan Wholesale"));
    const Json &entries = deccan["entries"];
    int purchases = 0, paidWithPurchase = 0, paymentsOut = 0;
    double balance = 0;
    std::string previous;
    for (const Json &entry : entries) {
        QVERIFY(entry["date"].get<std::string>() >= previous);
        previous = entry["date"].get<std::string>();
        balance += entry["debit"].get<double>() - entry["credit"].get<double>();
        QCOMPARE(entry["balance"].get<double>(), std::round(balance * 100) / 100);
        const bool purchase = entry["type"] == "PURCHASE";
        purchases += purchase ? 1 : 0;
        if (purchase) {
            QVERIFY(entry["description"].get<std::string>().starts_with("Purchase DW-"));
            QVERIFY(entry["purchaseId"].is_string());
            QCOMPARE(entry["credit"].get<double>(), 0.0);
        } else if (entry.contains("purchaseId")) {
            ++paidWithPurchase;
        } else {
            ++paymentsOut;
        }
    }
    QCOMPARE(purchases, 5);
    QCOMPARE(paidWithPurchase, 2);
    QCOMPARE(paymentsOut, 2);
    const double purchased = deccan["totalPurchased"].get<double>();
    const double paid = deccan["totalPaid"].get<double>();
    QVERIFY(paid >= 24500);
    QCOMPARE(deccan["totalDue"].get<double>(), std::round((purchased - paid) * 100) / 100);
    QCOMPARE(entries.back()["balance"].get<double>(), deccan["totalDue"].get<double>());

    const Json mehta = parsed(b.get("/suppliers/sup_2/ledger"));
    QCOMPARE(mehta["entries"].size(), std::size_t(70));
    int evening = 0;
    for (const Json &entry : mehta["entries"])
        evening += entry["date"].get<std::string>().find("T20:00:00") != std::string::npos ? 1 : 0;
    QVERIFY(evening >= 1);

    const Json none = parsed(b.get("/suppliers/sup_5/ledger"));
    QVERIFY(none["entries"].empty());
    QCOMPARE(none["totalDue"].get<double>(), 0.0);
    const httplib::Result unknown = b.get("/suppliers/nope/ledger");
    QCOMPARE(unknown->status, 404);
    QCOMPARE(parsed(unknown)["message"].get<std::string>(), std::string("Supplier not found."));
}

// Paying 300 from the sheet raises "Total paid" by 300 once the sheet has loaded again, adds a
// line, and takes the 300 out of the account.
void PartyPaymentRoutesTest::paymentFromTheSupplierLedgerMovesTotalsAndAccount()
{
    PartyPaymentBackend b;
    const double cash = b.balanceOf("acc_cash");
    CustomersSession session(b.baseUrl());
    session.signIn(QStringLiteral("shop"), QStringLiteral("org_1"));
    auto *anchor = new QWidget;
    session.show(anchor);
    (void)showSupplierLedgerSheet(anchor, session.store(),
                                  Supplier{QStringLiteral("sup_1"), QStringLiteral("Deccan Wholesale")});
    SupplierLedgerSheet *sheet = nullptr;
    QTRY_VERIFY((sheet = session.navigator()->findChild<SupplierLedgerSheet *>()));
    QTRY_VERIFY(sheet->ledger() && !sheet->isLoading());
    const double paid = sheet->ledger()->totalPaid;
    const int rows = sheet->ledgerModel()->rowCount();

    sheet->findChild<QPushButton *>(QStringLiteral("recordSupplierPaymentButton"))->click();
    QWidget *dialog = nullptr;
    QTRY_VERIFY((dialog = session.navigator()->findChild<QWidget *>(QStringLiteral("recordSupplierPaymentDialog"))));
    auto *accounts = dialog->findChild<QComboBox *>(QStringLiteral("settlementChoice"));
    accounts->setCurrentIndex(accounts->findData(QStringLiteral("acc_cash")));
    dialog->findChild<QLineEdit *>(QStringLiteral("settlementAmount"))->setText(QStringLiteral("300"));
    dialog->findChild<QPushButton *>(QStringLiteral("settleButton"))->click();
    QTRY_VERIFY(!session.navigator()->findChild<QWidget *>(QStringLiteral("recordSupplierPaymentDialog")));
    QTRY_VERIFY(!sheet->isLoading() && sheet->ledger()->totalPaid > paid);
    QCOMPARE(sheet->ledger()->totalPaid, paid + 300);
    QCOMPARE(sheet->ledgerModel()->rowCount(), rows + 1);
    QCOMPARE(sheet->findChild<QLabel *>(QStringLiteral("totalPaid"))->text(),
             QStringLiteral("₹") + QString::number(paid + 300, 'f', 2));
    QCOMPARE(b.balanceOf("acc_cash"), cash - 300);
}

TESSALY_TEST(PartyPaymentRoutesTest)
