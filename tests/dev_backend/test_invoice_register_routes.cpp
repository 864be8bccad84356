#include "report_route_backend.h"
#include "support/test_main.h"

#include <QTest>

#include <cstdlib>
#include <functional>
#include <map>
#include <set>

using devbackend::Json;

namespace {

// The served demo's month: its bills, today's purchases, store-credit returns, a cash refund and
// a debit note.
devbackend::DemoStore invoiceRegisterStore()
{
    devbackend::DemoStore store = devbackend::DemoStore::withDemoData();
    const auto now = std::chrono::system_clock::now();
    devbackend::seedGstr1Examples(store, now);
    devbackend::seedReturnExamples(store, now);
    return store;
}

std::string invoiceMonthQuery()
{
    using namespace std::chrono;
    const sys_days today = ReportRouteBackend::istToday();
    const year_month_day day{today};
    return ReportRouteBackend::dayQuery(sys_days(day.year() / day.month() / 1), today);
}

std::string invoiceRegisterText(const Json &document, const char *key)
{
    return document[key].get<std::string>();
}

std::string invoiceRegisterLower(std::string text)
{
    for (char &c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

using InvoiceRegisterFilter = std::function<bool(const Json &document)>;
using InvoiceRegisterKinds = std::set<std::string>;

} // namespace

class InvoiceRegisterRoutesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void monthListsEveryKindNewestFirst();
    void filtersNarrowTheListNotTheSummary_data();
    void filtersNarrowTheListNotTheSummary();
    void unknownTypeIsRefused();
    void boundsMayComeEncoded();
    void eachKindNeedsItsModule_data();
    void eachKindNeedsItsModule();
};

// All four kinds in one list, newest first; the summary counts (as integers) and totals them.
void InvoiceRegisterRoutesTest::monthListsEveryKindNewestFirst()
{
    ReportRouteBackend b(invoiceRegisterStore());
    const Json reply = b.json("/invoices" + invoiceMonthQuery());
    QVERIFY(reply.is_object());
    std::map<std::string, std::pair<long long, long long>> tally; // count, paise
    std::string previous = "9999";
    std::set<std::string> settlements;
    for (const Json &document : reply["documents"]) {
        const std::string date = invoiceRegisterText(document, "date");
        QVERIFY2(date <= previous, date.c_str());
        previous = date;
        const std::string type = invoiceRegisterText(document, "documentType");
        ++tally[type].first;
        tally[type].second += routePaise(document["amount"]);
        const std::string number = invoiceRegisterText(document, "number");
        QVERIFY(!invoiceRegisterText(document, "partyName").empty());
        if (type == "SALE_RETURN" || type == "PURCHASE_RETURN") {
            QVERIFY2(number.starts_with(type == "SALE_RETURN" ? "CN-" : "DN-"), number.c_str());
            QVERIFY(document["reason"].is_string());
            settlements.insert(invoiceRegisterText(document, "refundMethod"));
            QVERIFY(!document["items"].empty());
            long long lines = 0;
            for (const Json &item : document["items"]) {
                QVERIFY(!invoiceRegisterText(item, "productName").empty());
                QVERIFY(item["quantity"].get<double>() > 0);
                lines += routePaise(item["amount"]);
            }
            QVERIFY2(std::llabs(lines - routePaise(document["amount"])) <= 1, number.c_str());
        }
    }
    QVERIFY(settlements == (std::set<std::string>{"ACCOUNT", "CREDIT_NOTE", "DEBIT_NOTE"}));
    const Json &summary = reply["summary"];
    for (const auto &[type, key] : std::initializer_list<std::pair<std::string, std::string>>{
             {"SALE", "sales"}, {"PURCHASE", "purchases"}, {"SALE_RETURN", "saleReturns"},
             {"PURCHASE_RETURN", "purchaseReturns"}}) {
        QVERIFY2(tally[type].first > 0, type.c_str());
        QVERIFY(summary[key + "Count"].is_number_integer());
        QCOMPARE(summary[key + "Count"].get<long long>(), tally[type].first);
        QCOMPARE(routePaise(summary[key + "Amount"]), tally[type].second);
    }
}

void InvoiceRegisterRoutesTest::filtersNarrowTheListNotTheSummary_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<InvoiceRegisterFilter>("keeps");
    QTest::newRow("sales") << "&type=SALE"
                           << InvoiceRegisterFilter([](const Json &d) { return invoiceRegisterText(d, "documentType") == "SALE"; });
    QTest::newRow("both returns") << "&type=SALE_RETURN,PURCHASE_RETURN" << InvoiceRegisterFilter([](const Json &d) {
        return invoiceRegisterText(d, "documentType").ends_with("_RETURN");
    });
    QTest::newRow("party, any case") << "&search=WALK-IN" << InvoiceRegisterFilter([](const Json &d) {
        return invoiceRegisterText(d, "partyName") == "Walk-in";
    });
    QTest::newRow("number, any case") << "&search=gch%2F2291" << InvoiceRegisterFilter([](const Json &d) {
        return invoiceRegisterLower(invoiceRegisterText(d, "number")).find("gch/2291") != std::string::npos;
    });
    QTest::newRow("type and text") << "&type=PURCHASE&search=goa+cashew" << InvoiceRegisterFilter([](const Json &d) {
        return invoiceRegisterText(d, "documentType") == "PURCHASE" && invoiceRegisterText(d, "partyName") == "Goa Cashew House";
    });
}

// The list keeps exactly the documents that match; the summary stays the whole period's.
void InvoiceRegisterRoutesTest::filtersNarrowTheListNotTheSummary()
{
    QFETCH(QString, query);
    QFETCH(InvoiceRegisterFilter, keeps);
    ReportRouteBackend b(invoiceRegisterStore());
    const std::string period = invoiceMonthQuery();
    const Json all = b.json("/invoices" + period);
    const Json narrowed = b.json("/invoices" + period + query.toStdString());
    QVERIFY(narrowed.is_object());
    Json expected = Json::array();
    for (const Json &document : all["documents"]) {
        if (keeps(document))
            expected.push_back(document);
    }
    QVERIFY(!expected.empty());
    QVERIFY(expected.size() < all["documents"].size());
    QVERIFY2(narrowed["documents"] == expected, narrowed["documents"].dump().c_str());
    QVERIFY2(narrowed["summary"] == all["summary"], narrowed["summary"].dump().c_str());
}

void InvoiceRegisterRoutesTest::unknownTypeIsRefused()
{
    ReportRouteBackend b(invoiceRegisterStore());
    const auto res = b.get("/invoices" + invoiceMonthQuery() + "&type=SALE,DELIVERY");
    QVERIFY(res);
    QCOMPARE(res->status, 422);
    QVERIFY2(parsed(res)["message"].get<std::string>().find("DELIVERY") != std::string::npos, res->body.c_str());
}

// A client that form-encodes the bounds gets the same register as one that writes them raw.
void InvoiceRegisterRoutesTest::boundsMayComeEncoded()
{
    ReportRouteBackend b(invoiceRegisterStore());
    std::string raw = invoiceMonthQuery();
    std::string encoded;
    for (char c : raw)
        encoded += c == ':' ? std::string("%3A") : std::string(1, c);
    const Json plain = b.json("/invoices" + raw);
    QVERIFY(!plain["documents"].empty());
    QVERIFY(b.json("/invoices" + encoded) == plain);
}


void InvoiceRegisterRoutesTest::eachKindNeedsItsModule_data()
{
    QTest::addColumn<QString>("billing");
    QTest::addColumn<QString>("purchases");
    QTest::addColumn<int>("status");
    QTest::addColumn<InvoiceRegisterKinds>("kinds");
    QTest::newRow("no rights at all") << "NONE" << "NONE" << 403 << InvoiceRegisterKinds{};
    QTest::newRow("sales viewer") << "VIEW" << "NONE" << 200 << InvoiceRegisterKinds{"SALE", "SALE_RETURN"};
    QTest::newRow("purchases manager") << "NONE" << "MANAGE" << 200 << InvoiceRegisterKinds{"PURCHASE", "PURCHASE_RETURN"};
    QTest::newRow("both") << "MANAGE" << "VIEW" << 200
                          << InvoiceRegisterKinds{"SALE", "SALE_RETURN", "PURCHASE", "PURCHASE_RETURN"};
}

// A member sees, with its party and amount, only the kinds of document whose module they may view,
// and the summary counts no other kind; with neither module the register is refused.
void InvoiceRegisterRoutesTest::eachKindNeedsItsModule()
{
    QFETCH(QString, billing);
    QFETCH(QString, purchases);
    QFETCH(int, status);
    QFETCH(InvoiceRegisterKinds, kinds);
    ReportRouteBackend b(invoiceRegisterStore());
    {
        const std::unique_lock accounts = b.backend->lockAccounts();
        devbackend::DemoStore &store = b.backend->store();
        // Every right there is but the two the row sets.
        Json rights = devbackend::DemoStore::permissionsAll("MANAGE");
        rights["billing"] = billing.toStdString();
        rights["purchases"] = purchases.toStdString();
        store.users["usr_rights"] = {"usr_rights", "rights@demo.tessaly.in"};
        store.memberships.push_back({"usr_rights", "org_1", "CUSTOM", rights});
        store.accessTokens["rights"] = {"usr_rights", "org_1", b.backend->now() + std::chrono::hours(1)};
    }
    const auto res = b.get("/invoices" + invoiceMonthQuery(), "rights");
    QVERIFY(res);
    QCOMPARE(res->status, status);
    if (status != 200) {
        QVERIFY(parsed(res)["message"] == "You do not have permission to view invoices.");
        return;
    }
    const Json reply = parsed(res);
    InvoiceRegisterKinds seen;
    for (const Json &document : reply["documents"])
        seen.insert(invoiceRegisterText(document, "documentType"));
    QVERIFY2(seen == kinds, reply["documents"].dump().c_str());
    for (const auto &[type, key] : std::initializer_list<std::pair<std::string, std::string>>{
             {"SALE", "sales"}, {"PURCHASE", "purchases"}, {"SALE_RETURN", "saleReturns"},
             {"PURCHASE_RETURN", "purchaseReturns"}}) {
        QCOMPARE(reply["summary"][key + "Count"].get<long long>() > 0, kinds.contains(type));
    }
}

TESSALY_TEST(InvoiceRegisterRoutesTest)

#include "test_invoice_register_routes.moc"
