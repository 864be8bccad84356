#include "owner_backend.h"
#include "support/test_main.h"

#include <QTest>

using devbackend::Json;

namespace {

const char *const karnatakaGstin = "29ABCDE1234F1ZW";
const char *const maharashtraGstin = "27ABCDE1234F1Z0";

// Today's month as the dated reports take it, wide enough for a document made now.
std::string thisYear()
{
    return "?from=2000-01-01T00:00:00.000Z&to=2100-01-01T00:00:00.000Z";
}

// The row of rows whose key is id.
Json rowOf(const Json &rows, const char *key, const Json &id)
{
    for (const Json &row : rows) {
        if (row[key] == id)
            return row;
    }
    return Json();
}

} // namespace

// A document keeps its party's name, GSTIN and state as issued; a party with documents stays.
class DocumentsKeepPartyTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void deletingParties_data()
    {
        QTest::addColumn<QString>("collection");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("customer with bills")
            << "customers" << "cus_1" << 422
            << "This customer has bills, quotations, challans, payments or credit notes, which keep the customer as "
               "issued, so it cannot be deleted.";
        QTest::newRow("supplier with purchases")
            << "suppliers" << "sup_1" << 422
            << "This supplier has purchases, orders or payments, which keep the supplier as issued, so it cannot be "
               "deleted.";
        QTest::newRow("customer without documents") << "customers" << "" << 204 << "";
        QTest::newRow("supplier without documents") << "suppliers" << "" << 204 << "";
    }

    void deletingParties()
    {
        QFETCH(QString, collection);
        QFETCH(QString, id);
        QFETCH(int, status);
        QFETCH(QString, message);
        OwnerBackend b;
        const std::string path = "/" + collection.toStdString() + "/";
        std::string partyId = id.toStdString();
        if (partyId.empty())
            partyId = parsed(b.post("/" + collection.toStdString(), Json{{"name", "Fresh party"}}))["id"];
        const auto before = b.get(path + partyId + "/ledger");
        QCOMPARE(before->status, 200);

        const auto res = b.remove(path + partyId);
        QCOMPARE(res->status, status);
        QCOMPARE(QString::fromStdString(res->body.empty() ? std::string() : replyMessage(res)), message);
        QCOMPARE(b.get(path + partyId + "/ledger")->status, status == 204 ? 404 : 200);
    }

    // After the customer's GSTIN moves to another state, their old bill stays a B2B supply to the
    // first state, with the IGST it was charged.
    void billKeepsTheCustomerAsIssued()
    {
        OwnerBackend b;
        const Json customer = parsed(b.post("/customers", Json{{"name", "Mysuru Traders"}, {"gstin", karnatakaGstin}}));
        const auto made = b.post("/bills", Json{{"customerId", customer["id"]},
                                                {"taxMode", "WITH_GST"},
                                                {"items", {{{"productId", "prd_23"}, {"quantity", 2}}}}});
        QCOMPARE(made->status, 201);
        const Json bill = parsed(made);
        QVERIFY(bill["igstAmount"].get<double>() > 0);

        const auto edited = b.patch("/customers/" + customer["id"].get<std::string>(),
                                    Json{{"name", "Pune Traders"}, {"gstin", maharashtraGstin}});
        QCOMPARE(edited->status, 200);

        const Json gstr1 = parsed(b.get("/reports/gstr1" + thisYear()));
        const Json row = rowOf(gstr1["b2b"], "billId", bill["id"]);
        QVERIFY(row.is_object());
        QCOMPARE(row["customerGstin"].get<std::string>(), std::string(karnatakaGstin));
        QCOMPARE(row["customerName"].get<std::string>(), std::string("Mysuru Traders"));
        QCOMPARE(row["igstAmount"].get<double>(), bill["igstAmount"].get<double>());

        // Taking the GSTIN away does not move the bill to B2C either.
        QCOMPARE(b.patch("/customers/" + customer["id"].get<std::string>(), Json{{"name", "Pune Traders"}})->status, 200);
        QVERIFY(rowOf(parsed(b.get("/reports/gstr1" + thisYear()))["b2b"], "billId", bill["id"]).is_object());
    }

    // A purchase keeps its supplier's GSTIN as it stood, so GSTR-2 keeps it a B2B purchase.
    void purchaseKeepsTheSupplierAsIssued()
    {
        OwnerBackend b;
        const Json supplier = parsed(b.post("/suppliers", Json{{"name", "Hubli Mills"}, {"gstin", karnatakaGstin}}));
        const auto made = b.post("/purchases", Json{{"supplierId", supplier["id"]},
                                                    {"supplierName", "Hubli Mills"},
                                                    {"purchaseDate", "2026-12-01T10:00:00.000Z"},
                                                    {"items",
                                                     {{{"productId", "prd_23"}, {"quantity", 2}, {"purchaseRate", 30},
                                                       {"cgstPercent", 0}, {"sgstPercent", 0}, {"igstPercent", 18}}}}});
        QCOMPARE(made->status, 201);
        const Json purchase = parsed(made);
        QCOMPARE(purchase["supplierGstin"].get<std::string>(), std::string(karnatakaGstin));
        QCOMPARE(b.patch("/suppliers/" + supplier["id"].get<std::string>(), Json{{"name", "Hubli Mills"}})->status, 200);

        const Json gstr2 = parsed(b.get("/reports/gstr2" + thisYear()));
        const Json row = rowOf(gstr2["b2b"], "purchaseId", purchase["id"]);
        QVERIFY(row.is_object());
        QCOMPARE(row["supplierGstin"].get<std::string>(), std::string(karnatakaGstin));
    }
};

TESSALY_GUILESS_TEST(DocumentsKeepPartyTest)
#include "test_documents_keep_party.moc"
