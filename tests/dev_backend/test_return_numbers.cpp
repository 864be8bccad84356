#include "owner_backend.h"
#include "report_route_backend.h"
#include "support/test_main.h"

#include <QTest>

#include <algorithm>
#include <map>
#include <regex>
#include <set>

using devbackend::Json;

namespace {

// The Invoices register's documents of IST days first..today.
Json registerSince(OwnerBackend &b, std::chrono::sys_days first)
{
    return parsed(b.get("/invoices" + ReportRouteBackend::dayQuery(first, ReportRouteBackend::istToday())))["documents"];
}

// Each return's number in the register, by the return's id.
std::map<std::string, std::string> registeredNumbers(const Json &documents)
{
    std::map<std::string, std::string> numbers;
    for (const Json &document : documents) {
        if (document["documentType"].get<std::string>().ends_with("_RETURN"))
            numbers[document["id"].get<std::string>()] = document["number"].get<std::string>();
    }
    return numbers;
}

} // namespace

class ReturnNumbersTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every kind of return is one note with one number, new, whether it is refunded or credited:
    // the reply carries it (its note too, when it issues one), and the Invoices register, GSTR-1
    // (a sale return of a GST bill) and the party's statement name the return by it alone.
    void everyReturnIsOneNumberedNote_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("party"); // whose statement names it; "" for none
        QTest::newRow("sale refunded to an account") << "sale" << "ACCOUNT" << "/customers/cus_1/ledger";
        QTest::newRow("walk-in sale refunded") << "walk-in" << "ACCOUNT" << "";
        QTest::newRow("sale as store credit") << "sale" << "CREDIT_NOTE" << "/customers/cus_1/ledger";
        QTest::newRow("purchase refunded from an account") << "purchase" << "ACCOUNT" << "/suppliers/sup_1/ledger";
        QTest::newRow("purchase as a debit note") << "purchase" << "DEBIT_NOTE" << "/suppliers/sup_1/ledger";
    }
    void everyReturnIsOneNumberedNote()
    {
        QFETCH(QString, kind);
        QFETCH(QString, method);
        QFETCH(QString, party);
        OwnerBackend b;
        const bool sale = kind != QLatin1String("purchase");
        const std::string noteKey = sale ? "creditNoteNumber" : "debitNoteNumber";
        const std::string returns = sale ? "/returns" : "/purchase-returns";
        Json document;
        if (sale) {
            Json bill{{"items", Json::array({Json{{"productId", "prd_23"}, {"quantity", 4}, {"unitPriceOverride", 50}}})},
                      {"payments", Json::array({Json{{"accountId", "acc_cash"}, {"amount", 100}}})},
                      {"taxMode", "WITH_GST"}};
            if (kind == QLatin1String("sale"))
                bill["customerId"] = "cus_1";
            document = parsed(b.post("/bills", bill));
        } else {
            document = parsed(b.post("/purchases", Json{{"supplierId", "sup_1"},
                                                        {"supplierName", "Deccan Wholesale"},
                                                        {"purchaseDate", devbackend::isoInstant(ReportRouteBackend::istToday()
                                                                                                - std::chrono::minutes(330))},
                                                        {"items", Json::array({Json{{"productId", "prd_23"},
                                                                                    {"quantity", 4},
                                                                                    {"purchaseRate", 50},
                                                                                    {"cgstPercent", 9},
                                                                                    {"sgstPercent", 9},
                                                                                    {"igstPercent", 0}}})}}));
        }
        const std::set<std::string> before = [&] {
            std::set<std::string> numbers;
            for (const Json &r : parsed(b.get(returns)))
                numbers.insert(r[noteKey].get<std::string>());
            return numbers;
        }();
        Json body{{sale ? "billId" : "purchaseId", document["id"]},
                  {"reason", "Damaged"},
                  {"refundMethod", method.toStdString()},
                  {"items", Json::array({Json{{sale ? "billItemId" : "purchaseItemId", document["items"][0]["id"]},
                                              {"quantity", 1}}})}};
        if (method == QLatin1String("ACCOUNT"))
            body["accountId"] = "acc_cash";
        const auto res = b.post(returns, body);
        QCOMPARE(res->status, 201);
        const Json made = parsed(res);
        const std::string number = made[noteKey].get<std::string>();
        QVERIFY2(std::regex_match(number, std::regex(sale ? "CN-[0-9]{4}" : "DN-[0-9]+")), number.c_str());
        QVERIFY2(!before.contains(number), number.c_str());
        const Json &note = made[sale ? "creditNote" : "debitNote"];
        QCOMPARE(note.is_object(), method != QLatin1String("ACCOUNT"));
        if (note.is_object())
            QCOMPARE(note[noteKey].get<std::string>(), number);

        // Listed by that number, and only by it.
        const Json listed = registerSince(b, ReportRouteBackend::istToday());
        QCOMPARE(registeredNumbers(listed)[made["id"].get<std::string>()], number);
        if (sale) {
            const Json gstr1 = parsed(b.get("/reports/gstr1" + ReportRouteBackend::dayQuery(ReportRouteBackend::istToday(),
                                                                                           ReportRouteBackend::istToday())));
            // A registered customer's note is filed in the notes' table; a walk-in's is netted into
            // its B2C row and named beside it.
            Json filed = Json::array();
            for (const Json &n : gstr1["creditNotes"])
                filed.push_back(n["creditNoteNumber"]);
            const Json &netted = gstr1["b2cCreditNotes"]["creditNoteNumbers"];
            const Json &named = kind == QLatin1String("walk-in") ? netted : filed;
            QVERIFY(std::find(named.begin(), named.end(), Json(number)) != named.end());
            for (const Json *numbers : {static_cast<const Json *>(&filed), &netted}) {
                QVERIFY(std::none_of(numbers->begin(), numbers->end(), [](const Json &n) {
                    return !std::regex_match(n.get<std::string>(), std::regex("CN-[0-9]{4}"));
                }));
            }
        }
        if (!party.isEmpty()) {
            const Json entries = parsed(b.get(party.toStdString()))["entries"];
            QVERIFY(std::any_of(entries.begin(), entries.end(), [&](const Json &entry) {
                return entry["description"].get<std::string>().find(number) != std::string::npos;
            }));
        }
    }

    // The seeded returns obey the same rule: each is a note with a number of its own, in the
    // order of their days, and the register lists each by it.
    void seededReturnsAreNumberedNotes()
    {
        OwnerBackend b;
        const std::map<std::string, std::string> listed =
            registeredNumbers(registerSince(b, std::chrono::sys_days(std::chrono::year(2017) / 7 / 1)));
        for (const auto &[path, noteKey] : {std::pair{"/returns", "creditNoteNumber"},
                                             std::pair{"/purchase-returns", "debitNoteNumber"}}) {
            const Json returns = parsed(b.get(path));
            QVERIFY(returns.size() >= 3);
            std::set<std::string> numbers;
            std::string laterNumber;
            for (const Json &r : returns) {
                const std::string number = r[noteKey].get<std::string>();
                QVERIFY2(numbers.insert(number).second, number.c_str());
                QCOMPARE(listed.at(r["id"].get<std::string>()), number);
                // Newest first: a later return has the higher number.
                if (!laterNumber.empty())
                    QVERIFY2(std::stol(number.substr(3)) < std::stol(laterNumber.substr(3)), number.c_str());
                laterNumber = number;
            }
        }
    }
};

TESSALY_TEST(ReturnNumbersTest)
#include "test_return_numbers.moc"
