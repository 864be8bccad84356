/*
 * Makes quotations, proforma invoices, sale orders, purchase orders and delivery challans over
 * HTTP, converts them through their /convert routes and compares the bill or purchase that results
 * with its source. Each test starts an OwnerBackend of its own, posts the source document and uses
 * the id in the reply to address the conversion. retireProduct() changes the catalogue directly in
 * the store between the two steps, which stops the conversion of a quotation but not that of a
 * challan.
 */
#include "owner_backend.h"
#include "support/test_main.h"

#include <QTest>

using devbackend::Json;

namespace {

// A line of prd_23 (taxed at 18 %) with members of a document line.
Json parleLineOf(double quantity, Json extra = Json::object())
{
    Json line{{"productId", "prd_23"}, {"quantity", quantity}};
    // The extra members are laid over the basic ones: new keys are added, and a key present in
    // both takes the value from extra.
    line.update(extra);
    return line;
}

// Takes the product off sale and gives its name.
QString retireProduct(OwnerBackend &b, const std::string &productId)
{
    // Held until the function returns, since the pointer leads into the catalogue that the
    // server's threads also use. The product must exist in org_1, as the pointer is used without a
    // check.
    const std::unique_lock storeLock = b.backend->lockStore("org_1");
    devbackend::CatalogStore::Product *product = b.backend->store().catalogs["org_1"].product(productId);
    product->isActive = false;
    return QString::fromStdString(product->name);
}

} // namespace

// A bill or a purchase made from another document carries what that document said: its party, and
// so its place of supply, and the tax each line was quoted or ordered at.
class DocumentConversionsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void quotedDocumentsKeepTheirTaxesAndCustomer_data()
    {
        // The family is the path segment of the route; the three kinds share one form of request
        // and one form of conversion.
        QTest::addColumn<QString>("family");
        QTest::newRow("quotation") << QStringLiteral("quotations");
        QTest::newRow("proforma invoice") << QStringLiteral("proforma-invoices");
        QTest::newRow("sale order") << QStringLiteral("sale-orders");
    }

    void quotedDocumentsKeepTheirTaxesAndCustomer()
    {
        QFETCH(QString, family);
        OwnerBackend b;
        const std::string base = "/" + family.toStdString();
        // Meena Stores is in another state: IGST, here 12 % in place of the product's 18 %.
        const Json quoted = parsed(b.post(
            base, Json{{"customerId", "cus_5"},
                       {"taxMode", "WITH_GST"},
                       {"items", {parleLineOf(3, {{"unitPriceOverride", 115}, {"igstPercentOverride", 12}}),
                                  Json{{"productId", "prd_12"}, {"quantity", 1}}}}}));
        // Makes sure the override took effect on the quotation; otherwise the comparisons below
        // could agree on the product's own rate and prove nothing.
        QCOMPARE(quoted["items"][0]["igstPercent"].get<double>(), 12.0);

        // The body is empty, so customer, lines and rates can come only from the quoted document.
        const auto converted = b.post(base + "/" + quoted["id"].get<std::string>() + "/convert", Json::object());
        QCOMPARE(converted->status, 201);
        const Json bill = parsed(converted);
        QVERIFY(bill["customerId"] == "cus_5");
        for (std::size_t i = 0; i < quoted["items"].size(); ++i) {
            // The CGST and SGST rates are compared too: if the customer were lost on the way, the
            // sale could count as one within the state and its tax be split between those two. The
            // second line has no override, so a product's own rates are covered as well.
            for (const char *key : {"cgstPercent", "sgstPercent", "igstPercent", "cessPercent", "igstAmount", "lineTotal"})
                QCOMPARE(bill["items"][i][key].get<double>(), quoted["items"][i][key].get<double>());
        }
        QCOMPARE(bill["grandTotal"].get<double>(), quoted["grandTotal"].get<double>());
    }

    void aPurchaseOrderIsBoughtAsOrdered()
    {
        OwnerBackend b;
        // The order's 12 % differs from the product's 18 %, so a purchase that took its tax from
        // the catalogue would show. Four at 80.01 make 320.04, whose tax of 38.4048 does not come
        // out in whole paise, and the purchase must still give the order's figure.
        const Json ordered = parsed(b.post(
            "/purchase-orders",
            Json{{"supplierId", "sup_1"},
                 {"supplierName", "Deccan Wholesale"},
                 {"items", {{{"productId", "prd_23"}, {"quantity", 4}, {"purchaseRate", 80.01}, {"cgstPercent", 0},
                             {"sgstPercent", 0}, {"igstPercent", 12}}}}}));
        const auto converted = b.post("/purchase-orders/" + ordered["id"].get<std::string>() + "/convert", Json::object());
        QCOMPARE(converted->status, 201);
        const Json purchase = parsed(converted);
        QVERIFY(purchase["supplierId"] == "sup_1");
        for (const char *key : {"purchaseRateAtPurchase", "cgstPercent", "sgstPercent", "igstPercent", "igstAmount"})
            QCOMPARE(purchase["items"][0][key].get<double>(), ordered["items"][0][key].get<double>());
        QCOMPARE(purchase["grandTotal"].get<double>(), ordered["grandTotal"].get<double>());
    }

    void aRetiredProductIsNotBilledFromAQuotation()
    {
        OwnerBackend b;
        const Json quoted = parsed(b.post(
            "/quotations", Json{{"taxMode", "WITH_GST"}, {"items", {Json{{"productId", "prd_12"}, {"quantity", 1}}, parleLineOf(1)}}}));
        // Retired after the quotation was made, so the quotation itself was accepted and only its
        // conversion meets the inactive product.
        const QString retired = retireProduct(b, "prd_23");
        const auto refused = b.post("/quotations/" + quoted["id"].get<std::string>() + "/convert", Json::object());
        QCOMPARE(refused->status, 422);
        QCOMPARE(QString::fromStdString(replyMessage(refused)),
                 QStringLiteral("Line 2 (%1): this product is inactive and cannot be added to a bill.").arg(retired));
        QVERIFY(parsed(b.get("/quotations"))["items"][0]["convertedToBillId"].is_null());
    }

    void aChallanIsBilledToWhomItWentTo()
    {
        OwnerBackend b;
        // The challan's line gives a product and a quantity only; the price and the tax mode come
        // later, with the conversion's body.
        const auto challanFor = [&b](const char *customer) {
            return parsed(b.post("/delivery-challans", Json{{"customerId", customer}, {"items", {parleLineOf(2)}}}));
        };
        const Json priced{{"items", {parleLineOf(2, {{"unitPriceOverride", 100}})}}, {"taxMode", "WITH_GST"}};

        // The form left the customer out (it failed to load): the challan's still holds, across states.
        const Json first = challanFor("cus_5");
        const auto billed = b.post("/delivery-challans/" + first["id"].get<std::string>() + "/convert", priced);
        QCOMPARE(billed->status, 201);
        const Json bill = parsed(billed);
        QVERIFY(bill["customerId"] == "cus_5");
        // Two at 100 make 200, and 18 % of that is 36, all of it IGST because the customer is in
        // another state. Within the state it would be split into CGST and SGST.
        QCOMPARE(bill["igstAmount"].get<double>(), 36.0);
        QCOMPARE(bill["cgstAmount"].get<double>(), 0.0);

        // Another customer is refused, and the challan stays open.
        const Json second = challanFor("cus_5");
        // A copy, so that priced stays without a customer for the last conversion.
        Json elsewhere = priced;
        elsewhere["customerId"] = "cus_1";
        const std::string path = "/delivery-challans/" + second["id"].get<std::string>();
        const auto refused = b.post(path + "/convert", elsewhere);
        QCOMPARE(refused->status, 422);
        QCOMPARE(QString::fromStdString(replyMessage(refused)),
                 QStringLiteral("The bill must be made out to the challan's customer, Meena Stores."));
        QVERIFY(parsed(b.get(path))["status"] == "OPEN");

        // The goods left with the challan: a product retired since is still billed for them.
        retireProduct(b, "prd_23");
        // The same challan that was refused above, now without a customer in the body. It gets 201
        // although its product is inactive, where a quotation gets 422.
        QCOMPARE(b.post(path + "/convert", priced)->status, 201);
    }
};

TESSALY_GUILESS_TEST(DocumentConversionsTest)
#include "test_document_conversions.moc"
