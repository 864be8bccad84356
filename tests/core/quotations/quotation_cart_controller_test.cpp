#include "quotation_cart_controller_test.h"

#include "quotations_fixture.h"

#include "support/test_main.h"

#include <httplib.h>

#include <limits>

namespace {

void serveSave(QuotationsFixture &f)
{
    f.server.onJson("POST", "/quotations", 201, QByteArray::fromStdString(quotationJson("q9", "QT-9").dump()));
}

} // namespace

void QuotationCartControllerTest::bareCartBody()
{
    QuotationsFixture f;
    serveSave(f);
    f.cart->addToCart(productNamed(QStringLiteral("p1"), QStringLiteral("Tea"), 50));
    const auto saved = runTask(f.cart->submit());
    QCOMPARE((*saved.value)->invoiceNumber, QStringLiteral("QT-9"));
    QCOMPARE(f.server.lastRequest().body,
             QByteArray(R"({"items":[{"productId":"p1","quantity":1.0,"unitPriceOverride":50.0}],"taxMode":"WITH_GST"})"));
    // Saved: the cart starts over, and saving again finds it empty.
    QVERIFY(f.cart->lines().isEmpty());
    QVERIFY(!f.cart->customerId() && !f.cart->billDiscountPercent() && !f.cart->notes());
    QVERIFY(!runTask(f.cart->submit()).value->has_value());
    QCOMPARE(f.cart->error(), QuotationCartController::emptyCartMessage());
}

void QuotationCartControllerTest::notesAsTyped_data()
{
    QTest::addColumn<QString>("notes");
    QTest::addColumn<bool>("sent");
    QTest::newRow("one space") << QStringLiteral(" ") << true;
    QTest::newRow("empty") << QString() << false;
}

void QuotationCartControllerTest::notesAsTyped()
{
    QFETCH(QString, notes);
    QFETCH(bool, sent);
    QuotationsFixture f;
    serveSave(f);
    f.cart->addToCart(productNamed(QStringLiteral("p1"), QStringLiteral("Tea"), 50));
    f.cart->setNotes(notes);
    runTask(f.cart->submit());
    const Json body = Json::parse(f.server.lastRequest().body.toStdString());
    QCOMPARE(body.contains("notes"), sent);
    if (sent)
        QVERIFY(body["notes"] == notes.toStdString());
}

void QuotationCartControllerTest::sameProductTwiceIsOneLine()
{
    QuotationsFixture f;
    const Product tea = productNamed(QStringLiteral("p1"), QStringLiteral("Tea"), 50);
    f.cart->addToCart(tea);
    f.cart->updateItemDiscount(0, 10);
    f.cart->addToCart(tea);
    QCOMPARE(f.cart->lines().size(), 1);
    QCOMPARE(f.cart->lines().at(0).quantity, 2.0);
    QCOMPARE(f.cart->lines().at(0).itemDiscountPercent, std::optional<double>(10));
    QCOMPARE(f.cart->estimatedSubtotal(), 90.0);
}

void QuotationCartControllerTest::quantityChecks_data()
{
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("second");
    QTest::addColumn<double>("storedSecond");
    QTest::addColumn<QString>("named");
    QTest::newRow("negative kept as zero") << 1.0 << -3.0 << 0.0 << QStringLiteral("Sugar");
    QTest::newRow("first of 3, second of 0") << 3.0 << 0.0 << 0.0 << QStringLiteral("Sugar");
    QTest::newRow("first of 0") << 0.0 << 2.0 << 2.0 << QStringLiteral("Tea");
}

void QuotationCartControllerTest::quantityChecks()
{
    QFETCH(double, first);
    QFETCH(double, second);
    QFETCH(double, storedSecond);
    QFETCH(QString, named);
    QuotationsFixture f;
    f.cart->addToCart(productNamed(QStringLiteral("p1"), QStringLiteral("Tea"), 50));
    f.cart->addToCart(productNamed(QStringLiteral("p2"), QStringLiteral("Sugar"), 40));
    f.cart->updateQuantity(0, first);
    f.cart->updateQuantity(1, second);
    QCOMPARE(f.cart->lines().at(1).quantity, storedSecond);
    QVERIFY(!runTask(f.cart->submit()).value->has_value());
    QCOMPARE(f.cart->error(), QStringLiteral("Enter a quantity for \"%1\", or remove it from the cart.").arg(named));
    QCOMPARE(f.server.requestCount(), 0);
}

void QuotationCartControllerTest::emptyCartTextForEveryCollection_data()
{
    QTest::addColumn<QString>("basePath");
    for (const char *path : {"/quotations", "/proforma-invoices", "/sale-orders"})
        QTest::newRow(path) << QString::fromLatin1(path);
}

void QuotationCartControllerTest::emptyCartTextForEveryCollection()
{
    QFETCH(QString, basePath);
    QuotationsFixture f(basePath);
    QVERIFY(!runTask(f.cart->submit()).value->has_value());
    QCOMPARE(f.cart->error(), QStringLiteral("Add at least one product before saving the quotation."));
    QCOMPARE(f.server.requestCount(), 0);
}

void QuotationCartControllerTest::nonFiniteNumberNeverSent()
{
    QuotationsFixture f;
    serveSave(f);
    f.cart->addToCart(productNamed(QStringLiteral("p1"), QStringLiteral("Tea"), 50));
    f.cart->updateItemDiscount(0, std::numeric_limits<double>::infinity());
    QVERIFY(!runTask(f.cart->submit()).value->has_value());
    QVERIFY(f.cart->error().has_value());
    QVERIFY(!f.cart->isSaving());
    QCOMPARE(f.cart->lines().size(), 1);
    QCOMPARE(f.server.requestCount(), 0);
}

void QuotationCartControllerTest::cartIsLockedWhileSaving()
{
    QuotationsFixture f;
    f.server.on("POST", "/quotations", [&f](const httplib::Request &, httplib::Response &res) {
        f.gate.wait();
        res.status = 201;
        res.set_content(quotationJson("q9", "QT-9").dump(), "application/json");
    });
    f.cart->addToCart(productNamed(QStringLiteral("p1"), QStringLiteral("Tea"), 50));
    const auto save = startTask(f.cart->submit());
    QTRY_COMPARE(f.gate.waiting(), 1);
    QVERIFY(f.cart->isSaving());
    f.cart->addToCart(productNamed(QStringLiteral("p2"), QStringLiteral("Sugar"), 40));
    f.cart->updateQuantity(0, 5);
    f.cart->setCustomer(QStringLiteral("cus_1"));
    QCOMPARE(f.cart->lines().size(), 1);
    QCOMPARE(f.cart->lines().at(0).quantity, 1.0);
    QVERIFY(!f.cart->customerId());
    f.gate.open();
    QTRY_VERIFY(save->finished);
    QVERIFY(save->value->has_value());
    QVERIFY(f.cart->lines().isEmpty());
    QVERIFY(!f.cart->isSaving());
}

void QuotationCartControllerTest::searchRepliesOutOfOrderShowTheLaterText()
{
    QuotationsFixture f;
    f.server.on("GET", "/products", [&f](const httplib::Request &req, httplib::Response &res) {
        if (req.get_param_value("search") == "te") {
            f.gate.wait();
            res.set_content(productPageJson(QStringLiteral("p1"), QStringLiteral("Tea")).toStdString(),
                            "application/json");
            return;
        }
        res.set_content(productPageJson(QStringLiteral("p2"), QStringLiteral("Teak oil")).toStdString(),
                        "application/json");
    });
    const auto first = startTask(f.cart->searchProducts(QStringLiteral("te")));
    QTRY_COMPARE(f.gate.waiting(), 1);
    runTask(f.cart->searchProducts(QStringLiteral(" teak ")));
    QCOMPARE(f.cart->searchResults().size(), 1);
    QCOMPARE(f.cart->searchResults().at(0).name, QStringLiteral("Teak oil"));
    QVERIFY(!f.cart->isSearching());
    f.gate.open();
    QTRY_VERIFY(first->finished);
    QCOMPARE(f.cart->searchResults().at(0).name, QStringLiteral("Teak oil"));
    QVERIFY(!f.cart->isSearching());
}

TESSALY_GUILESS_TEST(QuotationCartControllerTest)
