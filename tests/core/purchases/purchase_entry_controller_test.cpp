/*
 * Drives the purchase entry controller against a local test server and a clock moved by hand,
 * checking what the form shows and what reaches the server. A test builds the fixture, which signs
 * in and forgets the requests so far, then edits the cart, supplier or payment through the
 * controller. Previews wait on the test clock, but their replies come through the real event loop,
 * so tests poll for them. load() fetches the accounts, so a changed accounts answer must be
 * registered before it.
 */
#include "purchase_entry_controller_test.h"

#include "purchase_controller_fixture.h"

#include "core/purchases/purchase_entry_controller.h"
#include "support/test_main.h"

#include <QSignalSpy>

#include <cmath>
#include <memory>

namespace {

using OJson = nlohmann::ordered_json;

struct PurchaseEntryControllerFixture : PurchaseServer {
    std::unique_ptr<PurchaseEntryController> controller;

    // A purchase given here makes the controller an edit, whose save is a PATCH to that purchase
    // and needs a reason; without one it enters a new purchase, saved by POST.
    explicit PurchaseEntryControllerFixture(std::optional<Purchase> purchase = std::nullopt)
    {
        controller = std::make_unique<PurchaseEntryController>(PurchaseRepository(api()), ProductRepository(api()),
                                                                AccountRepository(api()), auth, clock,
                                                                std::move(purchase));
    }

    // The controller goes first, while the server, auth and clock it was built on are still there.
    ~PurchaseEntryControllerFixture() { controller.reset(); }

    void load() { runTask(controller->load()); }

    // The purchase price becomes the cart line's rate, so the default of 100 is what the 118
    // estimate and the kept rate of 100 further down rest on.
    Product product(const QString &id, const QString &name, double purchasePrice = 100)
    {
        Product p;
        p.id = id;
        p.name = name;
        p.purchasePrice = purchasePrice;
        return p;
    }

    // Moves past the preview wait and waits for its reply.
    void settlePreview()
    {
        // Read before the clock moves: if the new request were already counted in it, the wait
        // below would run out.
        const int before = previews;
        clock.advance(PurchaseEntryController::previewDelayMs);
        // The counter rises when the request arrives, ahead of the reply, so the loading flag must
        // also be down before the preview can be read.
        QTRY_VERIFY(previews > before && !controller->isPreviewLoading());
    }

    // An empty result means that the task gave no value or that the controller did not save, so
    // tests that expect a refusal check the error message as well.
    std::optional<Purchase> submit() { return runTask(controller->submit()).value.value_or(std::nullopt); }
};

// Builds the purchase to edit by parsing a server reply. payments holds the bare elements, joined
// by commas; an empty one gives an empty list. The spliced text starts with a comma because it
// follows the items array.
Purchase edited(const QByteArray &payments)
{
    return Purchase::fromJson(parseJson(purchaseJson(
        "p1", R"(,"supplierId":"sup_1","referenceNumber":"INV-7","notes":"Two cartons","payments":[)" + payments + "]")));
}

} // namespace

// Lines merge by product id: adding a, b, a, a gives two lines, with a still first at quantity 1 +
// 1 + 1 = 3 and at its purchase price of 215.
void PurchaseEntryControllerTest::addingTheSameProductRaisesItsQuantity()
{
    PurchaseEntryControllerFixture f;
    f.controller->addToCart(f.product("a", "Atta", 215));
    f.controller->addToCart(f.product("b", "Salt"));
    f.controller->addToCart(f.product("a", "Atta", 215));
    f.controller->addToCart(f.product("a", "Atta", 215));
    QCOMPARE(f.controller->cart().size(), 2);
    const PurchaseCartLine &first = f.controller->cart().first();
    QCOMPARE(first.productId, QStringLiteral("a"));
    QCOMPARE(first.quantity, 3.0);
    QCOMPARE(first.purchaseRate, 215.0);
    QCOMPARE(first.cgstPercent + first.sgstPercent + first.igstPercent, 0.0);
    QVERIFY(f.controller->searchResults().isEmpty());
    // No bounds but the quantity's floor.
    f.controller->updateQuantity(0, -2);
    f.controller->updateRate(1, -5);
    f.controller->updateCgstPercent(1, 150);
    QCOMPARE(f.controller->cart().at(0).quantity, 0.0);
    QCOMPARE(f.controller->cart().at(1).purchaseRate, -5.0);
    QCOMPARE(f.controller->cart().at(1).cgstPercent, 150.0);
}

// Each edit restarts the preview wait. The add and the four updates come 100 ms apart, so the
// single request carries the last quantity, 5, and the server answers 10 × 5 = 50.
void PurchaseEntryControllerTest::fiveQuickEditsSendOnePreviewAfterTheLast()
{
    PurchaseEntryControllerFixture f;
    f.load();
    f.server.clearRequests();
    f.controller->addToCart(f.product("a", "Atta"));
    for (int i = 2; i <= 5; ++i) {
        f.clock.advance(100);
        f.controller->updateQuantity(0, i);
    }
    // One millisecond short of the full wait since the last edit, so nothing is due yet; the
    // advance by 1 below reaches it exactly.
    f.clock.advance(PurchaseEntryController::previewDelayMs - 1);
    // Real time, not the test clock: it lets a request sent too early reach the server before the
    // count is taken.
    QTest::qWait(50);
    QCOMPARE(f.count("POST", "/purchases/preview"), 0);
    f.clock.advance(1);
    QTRY_VERIFY(f.controller->preview().has_value());
    QCOMPARE(f.count("POST", "/purchases/preview"), 1);
    QCOMPARE(f.controller->preview()->grandTotal, 50.0);
}

// With no lines left the controller drops the preview itself instead of asking the server. One
// preview is settled beforehand so that there is something to clear, and it stays the only
// request.
void PurchaseEntryControllerTest::removingTheLastLineClearsThePreviewUnasked()
{
    PurchaseEntryControllerFixture f;
    f.controller->addToCart(f.product("a", "Atta"));
    f.settlePreview();
    QVERIFY(f.controller->preview().has_value());
    f.controller->removeFromCart(0);
    f.clock.advance(PurchaseEntryController::previewDelayMs);
    QVERIFY(!f.controller->preview().has_value());
    QVERIFY(!f.controller->isPreviewLoading());
    QCOMPARE(f.count("POST", "/purchases/preview"), 1);
}

// A late reply must not overwrite a newer one. The first request, for quantity 1, is held with a
// total of 10 to come; the second, for 7, answers 70, which has to stand after the first is let
// go.
void PurchaseEntryControllerTest::aPreviewOvertakenByALaterOneIsDropped()
{
    PurchaseEntryControllerFixture f;
    f.holdFirstPreview = true;
    f.controller->addToCart(f.product("a", "Atta"));
    // With an account chosen and no amount typed, the payment follows the preview, so a stale
    // reply would show up there too, as 10.
    f.controller->setPaymentAccount(QStringLiteral("acc_cash"));
    f.clock.advance(PurchaseEntryController::previewDelayMs);
    // The gate holds whichever preview arrives first, so the first request must be waiting there
    // before the next edit is made.
    QTRY_COMPARE(f.gate.waiting(), 1);
    f.controller->updateQuantity(0, 7);
    f.settlePreview();
    QCOMPARE(f.controller->preview()->grandTotal, 70.0);
    f.gate.open();
    QTRY_COMPARE(f.server.requestCount(), 2);
    // A reply being dropped cannot be polled for, so it gets a fixed time to arrive.
    QTest::qWait(100);
    QCOMPARE(f.controller->preview()->grandTotal, 70.0);
    QCOMPARE(f.controller->paymentAmount(), std::optional(70.0));
    QVERIFY(!f.controller->isPreviewLoading());
}

void PurchaseEntryControllerTest::amountFollowsTheTotalUntilTyped_data()
{
    // Steps are separated by commas and run in order; "type " is followed by the text entered as
    // the amount. Before a preview the amount is worked out from the cart: 100 + 9 + 9 = 118.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("amountBeforeSave"); // "" for none
    QTest::addColumn<QString>("payments");         // as sent; "" when left out, "refused" when nothing sent
    // Lines: one Atta at 100 with CGST 9 + SGST 9; the preview says 10 × quantity.
    QTest::newRow("account before any preview: the estimate") << "account" << "118" << R"([{"accountId":"acc_cash","amount":118.0}])";
    QTest::newRow("later previews follow") << "account,preview" << "10" << R"([{"accountId":"acc_cash","amount":10.0}])";
    // Typing ends the following: neither the preview's 10 nor the change of account touches the
    // 60.
    QTest::newRow("a typed amount stays") << "account,type 60,preview,hdfc" << "60" << R"([{"accountId":"acc_hdfc","amount":60.0}])";
    // The amount is present, as 0, but a payment of nothing is left out of the request.
    QTest::newRow("0 sends no payment") << "account,type 0" << "0" << "";
    QTest::newRow("no account sends no payment") << "account,none" << "118" << "";
    // Text that is no number leaves no amount, and the save stops instead of going out without the
    // payment.
    QTest::newRow("abc is refused") << "account,type abc" << "" << "refused";
}

void PurchaseEntryControllerTest::amountFollowsTheTotalUntilTyped()
{
    QFETCH(QString, steps);
    QFETCH(QString, amountBeforeSave);
    QFETCH(QString, payments);
    PurchaseEntryControllerFixture f;
    f.load();
    f.controller->setSupplierName(QStringLiteral("Deccan Wholesale"));
    f.controller->addToCart(f.product("a", "Atta"));
    f.controller->updateCgstPercent(0, 9);
    f.controller->updateSgstPercent(0, 9);
    for (const QString &step : steps.split(QLatin1Char(','))) {
        if (step == QLatin1String("account"))
            f.controller->setPaymentAccount(QStringLiteral("acc_cash"));
        else if (step == QLatin1String("hdfc"))
            f.controller->setPaymentAccount(QStringLiteral("acc_hdfc"));
        else if (step == QLatin1String("none"))
            f.controller->setPaymentAccount(std::nullopt);
        else if (step == QLatin1String("preview"))
            f.settlePreview();
        else
            f.controller->setPaymentAmount(step.mid(5));
    }
    const std::optional<double> amount = f.controller->paymentAmount();
    QCOMPARE(amount ? QString::number(*amount) : QString(), amountBeforeSave);
    const std::optional<Purchase> saved = f.submit();
    if (payments == QLatin1String("refused")) {
        QVERIFY(!saved);
        QCOMPARE(f.controller->errorMessage(), std::optional(QStringLiteral("Enter the amount paid now as a number.")));
        QCOMPARE(f.count("POST", "/purchases"), 0);
        return;
    }
    QVERIFY(saved);
    const OJson body = f.lastBody("POST", "/purchases");
    // The ordered JSON type keeps the keys as sent, so comparing text also pins their order and
    // the form of the amount, 118.0. A missing key reads as "", unlike an empty list, which reads
    // as "[]".
    QCOMPARE(body.contains("payments") ? QString::fromStdString(body["payments"].dump()) : QString(), payments);
}

void PurchaseEntryControllerTest::checksRunInOrder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("zeroQuantities");
    QTest::addColumn<QString>("badRate");
    QTest::addColumn<QString>("message");
    QTest::newRow("blank name, empty cart") << "  " << 0 << false << "" << "Enter the supplier's name.";
    QTest::newRow("name, empty cart") << "Deccan" << 0 << false << "" << "Add at least one item before saving.";
    QTest::newRow("two lines at 0") << "Deccan" << 2 << true << "12x"
                                    << "Enter a quantity for \"Line 1\", or remove it from the cart.";
    QTest::newRow("a rate that is not a number") << "Deccan" << 2 << false << "12x"
                                                 << "Enter a number for the rate of \"Line 2\".";
}

void PurchaseEntryControllerTest::checksRunInOrder()
{
    QFETCH(QString, name);
    QFETCH(int, lines);
    QFETCH(bool, zeroQuantities);
    QFETCH(QString, badRate);
    QFETCH(QString, message);
    PurchaseEntryControllerFixture f;
    f.controller->setSupplierName(name);
    // Different product ids keep the lines apart; a repeated id would only raise the first line's
    // quantity.
    for (int i = 1; i <= lines; ++i)
        f.controller->addToCart(f.product(QStringLiteral("p%1").arg(i), QStringLiteral("Line %1").arg(i)));
    if (zeroQuantities) {
        // Two ways to end up without a quantity: an emptied field and a negative one. The message
        // names the first such line.
        f.controller->updateLineField(0, PurchaseLineField::quantity, QString());
        f.controller->updateLineField(1, PurchaseLineField::quantity, QStringLiteral("-2"));
    }
    if (!badRate.isEmpty()) {
        f.controller->updateLineField(1, PurchaseLineField::rate, badRate);
        // A rate that does not read keeps the last one that did.
        QCOMPARE(f.controller->cart().at(1).purchaseRate, 100.0);
        // The kept rate of 100 would by itself let the save through, so the field is also marked
        // unreadable, by product id rather than by row.
        QVERIFY(f.controller->isUnreadable(QStringLiteral("p2"), PurchaseLineField::rate));
    }
    QVERIFY(!f.submit());
    QCOMPARE(f.controller->errorMessage(), std::optional(message));
    QCOMPARE(f.count("POST", "/purchases"), 0);
}

// The edit form is filled from the purchase, not from the accounts, so a failed accounts call
// leaves every field checked here in place and the save still works.
void PurchaseEntryControllerTest::anEditWhoseAccountsFailKeepsTheWholeForm()
{
    PurchaseEntryControllerFixture f(edited(purchasePaymentJson("acc_cash", "500")));
    f.server.onJson("GET", "/accounts", 500, R"({"message":"Accounts are down."})");
    f.load();
    PurchaseEntryController &c = *f.controller;
    QCOMPARE(c.errorMessage(), std::optional(QStringLiteral("Accounts are down.")));
    QVERIFY(c.accountsFailed());
    QCOMPARE(c.supplierName(), QStringLiteral("Deccan Wholesale"));
    QCOMPARE(c.supplier()->id, QStringLiteral("sup_1"));
    QCOMPARE(c.referenceNumber(), QStringLiteral("INV-7"));
    QCOMPARE(c.purchaseDate(), QDate(2024, 5, 10)); // 18:30 UTC on 9 May is 10 May in India
    QCOMPARE(c.cart().size(), 1);
    QCOMPARE(c.paymentAccountId(), std::optional(QStringLiteral("acc_cash")));
    QCOMPARE(c.paymentAmount(), std::optional(500.0));
    // Off, so the recorded 500 is not taken for an amount that follows the total, which is 236
    // here.
    QVERIFY(!c.paymentAmountAuto());

    // Refused for the missing reason alone; the accounts that failed to load do not block a save.
    QVERIFY(!f.submit());
    QCOMPARE(c.errorMessage(), std::optional(QStringLiteral("Enter a reason for this edit.")));
    c.setEditReason(QStringLiteral("  wrong rate  "));
    QVERIFY(f.submit());
    const OJson body = f.lastBody("PATCH", "/purchases/p1");
    QCOMPARE(QString::fromStdString(body["purchaseDate"].get<std::string>()), QStringLiteral("2024-05-09T18:30:00.000Z"));
    QCOMPARE(body["items"].size(), std::size_t(1));
    // The payment, left as it was, goes back as it was read.
    QCOMPARE(QString::fromStdString(body["payments"].dump()),
             QStringLiteral(R"([{"id":"pp_acc_cash","accountId":"acc_cash","amount":500.0,)"
                            R"("paymentDate":"2024-05-10T04:00:00.000Z"}])"));
    QCOMPARE(QString::fromStdString(body["reason"].get<std::string>()), QStringLiteral("wrong rate"));
    QCOMPARE(QString::fromStdString(body["referenceNumber"].get<std::string>()), QStringLiteral("INV-7"));
}

void PurchaseEntryControllerTest::editPaymentsAreKeptOrRemovedAsShown_data()
{
    // A payment sent as read keeps its id and date, while one rebuilt from the form carries just
    // the account and the amount.
    QTest::addColumn<QByteArray>("recorded");
    QTest::addColumn<QString>("change"); // to the payment shown: "", "none", "amount 450", "hdfc"
    QTest::addColumn<QString>("payments"); // as sent; "" when left out
    const QByteArray one = purchasePaymentJson("acc_cash", "500");
    const QByteArray two = one + "," + purchasePaymentJson("acc_hdfc", "200");
    const QString cashAsRead =
        QStringLiteral(R"({"id":"pp_acc_cash","accountId":"acc_cash","amount":500.0,"paymentDate":"2024-05-10T04:00:00.000Z"})");
    const QString hdfcAsRead =
        QStringLiteral(R"({"id":"pp_acc_hdfc","accountId":"acc_hdfc","amount":200.0,"paymentDate":"2024-05-10T04:00:00.000Z"})");
    QTest::newRow("two recorded: each as read") << two << "" << "[" + cashAsRead + "," + hdfcAsRead + "]";
    // The form holds one account and one amount, so it cannot stand for two recorded payments;
    // clearing the account therefore removes neither of them.
    QTest::newRow("two recorded, account cleared: still each as read") << two << "none"
                                                                        << "[" + cashAsRead + "," + hdfcAsRead + "]";
    QTest::newRow("the only one untouched: as read") << one << "" << "[" + cashAsRead + "]";
    QTest::newRow("the only one's amount changed: as typed") << one << "amount 450"
                                                             << R"([{"accountId":"acc_cash","amount":450.0}])";
    QTest::newRow("the only one's account changed: as typed") << one << "hdfc"
                                                              << R"([{"accountId":"acc_hdfc","amount":500.0}])";
    // An empty list tells the server that the recorded payment is gone; the next row, with none
    // recorded, sends no payments key at all.
    QTest::newRow("the only one removed") << one << "none" << "[]";
    QTest::newRow("none recorded, none chosen") << QByteArray() << "" << "";
}

void PurchaseEntryControllerTest::editPaymentsAreKeptOrRemovedAsShown()
{
    QFETCH(QByteArray, recorded);
    QFETCH(QString, change);
    QFETCH(QString, payments);
    PurchaseEntryControllerFixture f(edited(recorded));
    f.load();
    if (change == QLatin1String("none"))
        f.controller->setPaymentAccount(std::nullopt);
    else if (change == QLatin1String("hdfc"))
        f.controller->setPaymentAccount(QStringLiteral("acc_hdfc"));
    else if (change.startsWith(QLatin1String("amount ")))
        f.controller->setPaymentAmount(change.mid(7));
    f.controller->setEditReason(QStringLiteral("fix"));
    QVERIFY(f.submit());
    const OJson body = f.lastBody("PATCH", "/purchases/p1");
    QCOMPARE(body.contains("payments") ? QString::fromStdString(body["payments"].dump()) : QString(), payments);
}

// The page picks a day, not a time: an edit that leaves the day alone must not move the purchase
// to midnight, and one that changes it sends the new day's start in India.
void PurchaseEntryControllerTest::anEditKeepsItsTimeUnlessTheDayChanges_data()
{
    QTest::addColumn<QDate>("picked"); // null: the day is left as read
    QTest::addColumn<QString>("sent");
    QTest::newRow("day untouched: the instant as read") << QDate() << "2024-05-10T06:00:00.000Z";
    QTest::newRow("day picked again: the instant as read") << QDate(2024, 5, 10) << "2024-05-10T06:00:00.000Z";
    // Midnight on 12 May in India, at UTC+5:30, is 18:30 UTC on 11 May.
    QTest::newRow("another day: its start in India") << QDate(2024, 5, 12) << "2024-05-11T18:30:00.000Z";
}

void PurchaseEntryControllerTest::anEditKeepsItsTimeUnlessTheDayChanges()
{
    QFETCH(QDate, picked);
    QFETCH(QString, sent);
    Purchase read = edited(purchasePaymentJson("acc_cash", "500"));
    // The time in the sample reply, 18:30 UTC, is already midnight in India and could not tell a
    // kept time from one reset to the start of the day, so another is set.
    read.purchaseDate = QDateTime(QDate(2024, 5, 10), QTime(6, 0), Qt::UTC); // 11:30 in India
    PurchaseEntryControllerFixture f(read);
    f.load();
    if (picked.isValid())
        f.controller->setPurchaseDate(picked);
    f.controller->setEditReason(QStringLiteral("fix"));
    QVERIFY(f.submit());
    QCOMPARE(QString::fromStdString(f.lastBody("PATCH", "/purchases/p1")["purchaseDate"].get<std::string>()), sent);
}

// Clearing the supplier also empties the phone and GSTIN that picking it had filled in, so they
// cannot stay behind under another name. The save then stops at the name check.
void PurchaseEntryControllerTest::clearingAPickedSupplierForgetsItsDetails()
{
    PurchaseEntryControllerFixture f;
    Supplier deccan{QStringLiteral("sup_1"), QStringLiteral("Deccan Wholesale"), QStringLiteral("9823045001"),
                    std::nullopt, QStringLiteral("27AADCD4521K1ZP"), std::nullopt};
    f.controller->setSupplier(deccan);
    QCOMPARE(f.controller->supplierPhone(), QStringLiteral("9823045001"));
    QCOMPARE(f.controller->supplierGstin(), std::optional(QStringLiteral("27AADCD4521K1ZP")));
    f.controller->setSupplier(std::nullopt);
    QVERIFY(f.controller->supplierName().isEmpty());
    QVERIFY(f.controller->supplierPhone().isEmpty());
    QVERIFY(!f.controller->supplierGstin());
    f.controller->addToCart(f.product("a", "Atta"));
    QVERIFY(!f.submit());
    QCOMPARE(f.controller->errorMessage(), std::optional(QStringLiteral("Enter the supplier's name.")));
}

// A supplier GSTIN typed on the purchase is checked before anything is sent, and goes in
// capitals; the picked supplier's, as stored, goes as it is.
void PurchaseEntryControllerTest::typedSupplierGstinIsChecked_data()
{
    QTest::addColumn<bool>("picked");
    QTest::addColumn<QString>("gstin");
    QTest::addColumn<QString>("message"); // empty: sent
    QTest::addColumn<QString>("sent");
    QTest::newRow("typed, state 99") << false << "99AAPFU0939F1ZK"
                                     << "Supplier GSTIN starts with 99, which is not a GST state or territory code."
                                     << "";
    // Differs from the accepted GSTIN in the next row only in its last character, W in place of V.
    QTest::newRow("typed, wrong last character")
        << false << "27AAPFU0939F1ZW"
        << "Supplier GSTIN check character (the last) does not match the rest: look for a typing mistake." << "";
    QTest::newRow("typed in lower case") << false << "27aapfu0939f1zv" << "" << "27AAPFU0939F1ZV";
    QTest::newRow("the picked supplier's, stored before the check") << true << "27ABCDE1234F1Z5" << ""
                                                                    << "27ABCDE1234F1Z5";
}

void PurchaseEntryControllerTest::typedSupplierGstinIsChecked()
{
    QFETCH(bool, picked);
    QFETCH(QString, gstin);
    QFETCH(QString, message);
    QFETCH(QString, sent);
    PurchaseEntryControllerFixture f;
    if (picked)
        f.controller->setSupplier(Supplier{QStringLiteral("sup_1"), QStringLiteral("Deccan Wholesale"), std::nullopt,
                                           std::nullopt, gstin, std::nullopt});
    else
        f.controller->setSupplierName(QStringLiteral("Patil Traders"));
    // Runs for the picked supplier too, with the very text already stored; that does not make it
    // count as typed, and it is sent unchanged.
    f.controller->setSupplierGstin(gstin);
    f.controller->addToCart(f.product(QStringLiteral("a"), QStringLiteral("Atta")));
    if (!message.isEmpty()) {
        QVERIFY(!f.submit());
        QCOMPARE(f.controller->errorMessage(), std::optional(message));
        QCOMPARE(f.count("POST", "/purchases"), 0);
        return;
    }
    QVERIFY(f.submit());
    QCOMPARE(QString::fromStdString(f.lastBody("POST", "/purchases")["supplierGstin"].get<std::string>()), sent);
}

// Posts the name and the two prices, then puts the new product in the cart as one line at its
// purchase price of 12.5. The last argument, k1, does not appear in the body.
void PurchaseEntryControllerTest::quickCreateSendsThreeKeysAndAddsOne()
{
    PurchaseEntryControllerFixture f;
    f.server.onJson("POST", "/products", 201,
                    R"({"id":"prd_9","name":"bolt","sellingPrice":15,"purchasePrice":12.5,"stockQty":0,"isActive":true,"isLowStock":false,"isNegativeStock":false})");
    // A task that gives no value must fail the test either way: value_or(false) sees to it where
    // success is expected, value_or(true) below where failure is.
    QVERIFY(runTask(f.controller->createProduct(QStringLiteral("bolt"), 12.5, 15, QStringLiteral("k1"))).value.value_or(false));
    QCOMPARE(f.server.lastRequest().body, QByteArray(R"({"name":"bolt","purchasePrice":12.5,"sellingPrice":15.0})"));
    QCOMPARE(f.controller->cart().size(), 1);
    QCOMPARE(f.controller->cart().first().quantity, 1.0);
    QCOMPARE(f.controller->cart().first().purchaseRate, 12.5);

    f.server.onJson("POST", "/products", 422, R"({"message":"A product named bolt exists."})");
    QVERIFY(!runTask(f.controller->createProduct(QStringLiteral("bolt"), 12.5, 15, QStringLiteral("k1"))).value.value_or(true));
    QCOMPARE(f.controller->errorMessage(), std::optional(QStringLiteral("A product named bolt exists.")));
}

// answeredQuery() tells an empty result from a failed search: bolt is answered with no products
// and is remembered, trimmed, while the failure of bolts clears it.
void PurchaseEntryControllerTest::aFailedSearchOffersNoCreation()
{
    PurchaseEntryControllerFixture f;
    f.server.onJson("GET", "/products", 200, R"({"items":[],"total":0})");
    runTask(f.controller->searchProducts(QStringLiteral(" bolt ")));
    QCOMPARE(f.server.lastRequest().target, QByteArray("/products?search=bolt"));
    QCOMPARE(f.controller->answeredQuery(), std::optional(QStringLiteral("bolt")));
    f.server.onJson("GET", "/products", 500, R"({"message":"Search is down."})");
    runTask(f.controller->searchProducts(QStringLiteral("bolts")));
    QVERIFY(!f.controller->answeredQuery());
    QVERIFY(!f.controller->isSearching());
    QCOMPARE(f.controller->errorMessage(), std::optional(QStringLiteral("Search is down.")));
    // An empty query asks nothing.
    const int before = f.server.requestCount();
    runTask(f.controller->searchProducts(QStringLiteral("  ")));
    QCOMPARE(f.server.requestCount(), before);
}

// A NaN set directly as a number is not caught as unreadable text, and JSON has no way to write
// it, so the save must stop before sending and name the line and field.
void PurchaseEntryControllerTest::aCartThatIsNotFiniteFailsBeforeSending()
{
    PurchaseEntryControllerFixture f;
    f.controller->setSupplierName(QStringLiteral("Deccan"));
    f.controller->addToCart(f.product("a", "Atta"));
    f.controller->updateRate(0, std::nan(""));
    QVERIFY(!f.submit());
    QCOMPARE(f.controller->errorMessage(), std::optional(QStringLiteral("\"Atta\", Rate: Enter a number.")));
    QCOMPARE(f.count("POST", "/purchases"), 0);
}

TESSALY_TEST(PurchaseEntryControllerTest)
