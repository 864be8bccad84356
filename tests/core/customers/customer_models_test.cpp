#include "customer_models_test.h"

#include "core/api/type_error.h"
#include "core/customers/customer_models.h"
#include "core/returns/credit_note_result.h"
#include "support/test_main.h"

#include <QTest>

#include <functional>

namespace {

// Parses the JSON with a record's reader; throws on refusal.
using Reader = std::function<void(const Json &)>;

const char *const ledgerJson = R"({"customer":{"id":"c1","name":"Asha Traders"},"totalBilled":1200,"totalDue":0,
    "totalPaid":1200.5,"entries":[
    {"date":"2026-11-18T06:30:00.000Z","type":"INVOICE","description":"INV-0007","debit":1200,"credit":0,
     "balance":1200,"billId":"b7","remainingDue":0},
    {"date":"2026-11-19T06:30:00.000Z","type":"PAYMENT","description":"Cash","debit":0,"credit":1200.5,
     "balance":-0.5,"billId":null},
    {"date":"2026-11-20T06:30:00.000Z","type":"CREDIT_NOTE","description":"CN-0001","debit":0,"credit":0,
     "balance":-0.5,"remainingDue":null}]})";

const char *const creditNoteJson = R"({"id":"cn_1","creditNoteNumber":"CN-0001","customerId":"c1","amount":500,
    "remainingAmount":0,"createdAt":"2026-11-18T06:30:00.000Z"})";

const char *const customerPageJson = R"({"items":[{"id":"c1","name":"Asha Traders","phone":null,"gstin":"27AAPFA1234C1ZV",
    "balance":12}],"total":1})";

// Replaces (or, with "-", removes) key in the object at pointer inside json.
Json changed(const char *json, const std::string &pointer, const std::string &key, const std::string &value)
{
    Json parsed = Json::parse(json);
    Json &target = parsed.at(Json::json_pointer(pointer));
    if (value == "-")
        target.erase(key);
    else
        target[key] = Json::parse(value);
    return parsed;
}

} // namespace

Q_DECLARE_METATYPE(CustomerInput)
Q_DECLARE_METATYPE(Json)
Q_DECLARE_METATYPE(Reader)

void CustomerModelsTest::inputWritesOnlyFilledFields_data()
{
    QTest::addColumn<CustomerInput>("input");
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("empty phone, no email, spaced address")
        << CustomerInput{"Asha", QString(), std::nullopt, QStringLiteral("27AAPFA1234C1ZV"), QStringLiteral(" ")}
        << QByteArray(R"({"name":"Asha","gstin":"27AAPFA1234C1ZV","address":" "})");
    QTest::newRow("every field, in order")
        << CustomerInput{"Kiran", QStringLiteral("98220"), QStringLiteral("k@x.in"), QStringLiteral("G"),
                         QStringLiteral("Pune")}
        << QByteArray(R"({"name":"Kiran","phone":"98220","email":"k@x.in","gstin":"G","address":"Pune"})");
    QTest::newRow("name kept as typed, even blank") << CustomerInput{" a ", {}, {}, {}, {}}
                                                    << QByteArray(R"({"name":" a "})");
}

void CustomerModelsTest::inputWritesOnlyFilledFields()
{
    QFETCH(CustomerInput, input);
    QFETCH(QByteArray, json);
    QCOMPARE(QByteArray::fromStdString(input.toJson().dump()), json);
}

void CustomerModelsTest::repliesParseStrictly_data()
{
    QTest::addColumn<Json>("json");
    QTest::addColumn<Reader>("read");
    QTest::addColumn<bool>("parses");
    const Reader page = [](const Json &j) { CustomerPage::fromJson(j); };
    const Reader ledger = [](const Json &j) { PartyLedger::fromJson(j); };
    const Reader note = [](const Json &j) { CreditNoteResult::fromJson(j); };

    QTest::newRow("page") << Json::parse(customerPageJson) << page << true;
    QTest::newRow("page total with a fraction") << changed(customerPageJson, "", "total", "12.0") << page << false;
    QTest::newRow("page without total") << changed(customerPageJson, "", "total", "-") << page << false;
    QTest::newRow("customer without name") << changed(customerPageJson, "/items/0", "name", "-") << page << false;
    QTest::newRow("customer with a numeric phone") << changed(customerPageJson, "/items/0", "phone", "98") << page << false;
    QTest::newRow("ledger") << Json::parse(ledgerJson) << ledger << true;
    QTest::newRow("debit as text") << changed(ledgerJson, "/entries/0", "debit", R"("1200")") << ledger << false;
    QTest::newRow("date not an instant") << changed(ledgerJson, "/entries/0", "date", R"("18/11/2026")") << ledger
                                         << false;
    QTest::newRow("remaining due as text") << changed(ledgerJson, "/entries/0", "remainingDue", R"("0")") << ledger
                                           << false;
    QTest::newRow("no entries") << changed(ledgerJson, "", "entries", "-") << ledger << false;
    QTest::newRow("credit note") << Json::parse(creditNoteJson) << note << true;
    for (const char *key : {"id", "creditNoteNumber", "customerId", "amount", "remainingAmount", "createdAt"})
        QTest::addRow("credit note without %s", key) << changed(creditNoteJson, "", key, "-") << note << false;
    QTest::newRow("credit note amount as text") << changed(creditNoteJson, "", "amount", R"("500")") << note << false;
}

void CustomerModelsTest::repliesParseStrictly()
{
    QFETCH(Json, json);
    QFETCH(Reader, read);
    QFETCH(bool, parses);
    bool parsed = true;
    try {
        read(json);
    } catch (const TypeError &) {
        parsed = false;
    } catch (const std::exception &) {
        // Other refusals (a date's FormatError) count too, as long as they are not ApiExceptions.
        parsed = false;
    }
    QCOMPARE(parsed, parses);
}

void CustomerModelsTest::ledgerKeepsTheBackEndsFigures()
{
    const PartyLedger ledger = PartyLedger::fromJson(Json::parse(ledgerJson));
    QCOMPARE(ledger.customer, (Customer{"c1", "Asha Traders"}));
    QCOMPARE(ledger.totalDue, 0.0);
    QCOMPARE(ledger.totalPaid, 1200.5);
    QCOMPARE(ledger.entries.size(), 3);
    // An integer 0 is a remaining due of 0.0; null and absent are none.
    QCOMPARE(ledger.entries[0].remainingDue, std::optional(0.0));
    QVERIFY(!ledger.entries[1].remainingDue);
    QVERIFY(!ledger.entries[2].remainingDue);
    QVERIFY(ledger.entries[0].isInvoice());
    QVERIFY(!ledger.entries[2].isInvoice());
    QCOMPARE(ledger.entries[1].balance, -0.5);
    QCOMPARE(ledger.entries[0].date, QDateTime(QDate(2026, 11, 18), QTime(6, 30), Qt::UTC));
    QCOMPARE(ledger.entries[0].billId, std::optional(QStringLiteral("b7")));

    const CreditNoteResult note = CreditNoteResult::fromJson(Json::parse(creditNoteJson));
    QCOMPARE(note, (CreditNoteResult{"cn_1", "CN-0001", 0.0}));
}

TESSALY_TEST(CustomerModelsTest)
