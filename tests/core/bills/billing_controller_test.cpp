/*
 * Drives a BillingController through the steps of making or editing a bill, with a test server
 * answering as the back-end, and checks both what the controller shows and what it sends. The
 * fixture signs a user in, builds the controller and finishes its first load. A test then makes
 * edits and moves a manual clock forward, because previews and drafts wait for a delay after the
 * last edit; the replies need the event loop to run before they show. Submitting is checked
 * through the bodies that reach the server. Some tests hold back a reply to have two requests
 * answered in the wrong order.
 */
#include "billing_controller_test.h"

#include "core/api/api_client.h"
#include "core/api/resilient_client_io.h"
#include "core/api/shared_network_access.h"
#include "core/auth/auth_controller.h"
#include "core/billing/billing_controller.h"
#include "support/fake_billing_backend.h"
#include "support/in_memory_preferences_store.h"
#include "support/in_memory_secure_store.h"
#include "support/manual_clock.h"
#include "support/task_runner.h"
#include "support/test_main.h"
#include "support/test_server.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// The draft key is made of the user, the store and the tab, so its last part must match the tab id
// above. The user id in both keys is the one the fixture's "/auth/me" reply gives.
const QString tab = QStringLiteral("tab_1");
const QString firstTabDraftKey = QStringLiteral("billing.draft.usr_1.org_1.tab_1");
const QString accountKey = QStringLiteral("lastUsed.billing.accountId.usr_1");

// The tests count on index 0 costing 28 and index 1 costing 620, both at 9 % CGST and 9 % SGST, so
// one of the first comes to 33.04 with tax.
Product productOf(int index)
{
    return Product::fromJson(FakeBillingBackend::products()[size_t(index)]);
}

// What matters is the id: "cus_29" makes the back-end charge IGST, as for another state, while a
// bill for "cus_27" keeps CGST and SGST.
Customer customerOf(const char *id)
{
    return Customer{QString::fromLatin1(id), QStringLiteral("Customer")};
}

// A signed-in member of store "org_1", the billing back-end on a test server, and one billing
// controller on a manual clock.
struct BillingControllerFixture {
    // Declared first because backend and auth are built from it. Members are destroyed in reverse
    // order, so the server also outlives them.
    TestServer server;
    FakeBillingBackend backend{server};
    InMemorySecureStore secrets;
    InMemoryPreferencesStore preferences;
    // At this moment it is already 5 March at UTC+05:30, while the date in UTC is still the 4th.
    ManualClock clock{QDateTime(QDate(2025, 3, 4), QTime(18, 40), Qt::UTC)};
    AuthController auth{AuthRepository(ApiClient(createResilientClient(), server.baseUrl())), secrets};
    std::unique_ptr<BillingController> controller;

    // The reply for "/auth/me" and both stored tokens must be in place before bootstrap() runs,
    // since that call turns them into the signed-in user whose id stands in the preference keys.
    BillingControllerFixture()
    {
        server.onJson("GET", "/auth/me", 200, R"({"id":"usr_1","email":"a@shop.in"})");
        secrets.values[AuthController::accessTokenKey] = QStringLiteral("tok");
        secrets.values[AuthController::refreshTokenKey] = QStringLiteral("refresh");
        runTask(auth.bootstrap());
    }

    // The network manager is shared by the whole program and lives on after the fixture. The
    // controller goes first, and then the kept connections to this fixture's server are dropped,
    // so the next test does not meet them.
    ~BillingControllerFixture()
    {
        controller.reset();
        sharedNetworkAccessManager().clearConnectionCache();
    }

    ApiClient api() const { return ApiClient(createResilientClient(), server.baseUrl()); }

    // Builds the controller and runs load() to the end of its first preview.
    BillingController &make(std::optional<Bill> editing = std::nullopt)
    {
        // An edited bill belongs to no tab, so it gets an empty id. This must be worked out before
        // editing is moved from in the next statement.
        const QString tabId = editing ? QString() : tab;
        controller = std::make_unique<BillingController>(
            BillingRepository(api()), ProductRepository(api()), CustomerRepository(api()), AccountRepository(api()),
            BillingControllerServices{auth, preferences, clock, QStringLiteral("org_1")}, std::move(editing), tabId);
        // Loading sends requests of its own, so they are cleared once the first preview is over
        // and a test counts just what it causes itself. A second call replaces the controller but
        // keeps the server and the preferences, which is how a restored draft is tested.
        runTask(controller->load());
        waitForPreview();
        server.clearRequests();
        return *controller;
    }

    // Runs the event loop while it waits. A time-out marks the test as failed but returns from
    // this helper alone, so the calling test goes on to its next line.
    void waitForPreview() { QTRY_VERIFY(!controller->isPreviewLoading()); }

    // Lets the 500 ms timer fire and its preview come back.
    void settle()
    {
        clock.advance(BillingController::sideEffectDelayMs);
        waitForPreview();
    }

    // Counts from the last clearRequests(), so a test can clear in the middle and look at later
    // previews alone.
    QList<Json> previews() const { return backend.bodies("POST", "/bills/preview"); }

    // Reads the stored text and not the controller, so it shows what a later start would find. No
    // key gives no value, which the tests take as "no draft".
    std::optional<Json> draft() const
    {
        if (!preferences.values.contains(firstTabDraftKey))
            return std::nullopt;
        return Json::parse(preferences.values.value(firstTabDraftKey).toStdString());
    }

    // -1 stands for "no preview": a comparison with a real total then fails instead of reading an
    // empty optional.
    double grandTotal() const { return controller->preview() ? controller->preview()->grandTotal : -1; }
};

// A bill as the back-end sends it, with lines of p1 and p2 and the given payments.
Bill editedBill(const Json &payments, std::optional<std::string> customerId = std::nullopt)
{
    // The line comes to 56 for 2 at 28, and 5.04 of CGST and of SGST bring it to 66.08, the amount
    // that removingTheOnlyPaymentSendsAnEmptyList() records as paid in full.
    Json json = billJson("b7", "INV-000007");
    Json item{{"id", "bi_1"},        {"productId", "p1"},   {"productName", "Tata Salt 1kg"},
              {"unitPriceAtSale", 28}, {"quantity", 2},      {"itemDiscountAmount", 0},
              {"lineTotal", 56},     {"cgstPercent", 9},    {"sgstPercent", 9},
              {"igstPercent", 0},    {"cgstAmount", 5.04},  {"sgstAmount", 5.04},
              {"igstAmount", 0},     {"cessPercent", 0},    {"cessAmount", 0}};
    json["items"] = Json::array({item});
    json["payments"] = payments;
    if (customerId) {
        json["customerId"] = *customerId;
        json["customerName"] = "Asha Traders";
    }
    return Bill::fromJson(json);
}

// The id and the date are fixed so that a payment sent back untouched can be compared byte for
// byte, with both still in it.
Json payment(const char *account, double amount)
{
    return Json{{"id", "pay"}, {"accountId", account}, {"amount", amount}, {"paymentDate", "2025-03-05T08:35:00.000Z"}};
}

} // namespace

// The edits fall at 0, 200 and 400 ms, and the check for silence at 899 ms. A delay counted from
// the first edit would have ended at 500 ms, so this shows that a new edit starts it again.
void BillingControllerTest::burstOfEditsSendsOnePreviewAndOneDraft()
{
    BillingControllerFixture f;
    BillingController &c = f.make();
    c.addToCart(productOf(0));
    f.clock.advance(200);
    c.updateQuantity(0, 2);
    f.clock.advance(200);
    c.setNotes(QStringLiteral("Deliver today"));
    f.clock.advance(499);
    QCOMPARE(f.previews().size(), 0);
    QVERIFY(!f.draft());
    f.settle();
    QCOMPARE(f.previews().size(), 1);
    QVERIFY(f.previews().first()["items"][0]["quantity"] == 2);
    QVERIFY(f.draft()->value("notes", "") == "Deliver today");
    // A long wait without edits sends nothing more: the delay ends once for a burst and does not
    // repeat.
    f.clock.advance(5000);
    QCOMPARE(f.previews().size(), 1);
}

// With no line left there is nothing to price, so the controller drops its preview without asking
// the server. The first preview is cleared from the log before the line goes, or it would be
// counted here.
void BillingControllerTest::emptiedCartSendsNoPreview()
{
    BillingControllerFixture f;
    BillingController &c = f.make();
    c.addToCart(productOf(0));
    f.settle();
    QVERIFY(c.preview());
    f.server.clearRequests();
    c.removeFromCart(0);
    f.settle();
    QCOMPARE(f.previews().size(), 0);
    QVERIFY(!c.preview());
    // Nothing draftable is left, so the draft goes.
    QVERIFY(!f.draft());
}

// A rate nobody typed is only shown, taken from the latest preview, and is not sent back as an
// override. If it were sent, the old CGST and SGST would stick when the customer's state or the
// tax mode changes.
void BillingControllerTest::ratesFollowThePreviewUntilTyped()
{
    BillingControllerFixture f;
    BillingController &c = f.make();
    c.addToCart(productOf(0));
    c.addToCart(productOf(1));
    // Before the first preview there is no rate to show, and that is no value rather than 0.
    QVERIFY(!c.shownRate(0, TaxHead::cgst));
    f.settle();
    // -1 marks a head without a rate, so it can't be mistaken for a real 0 %.
    const auto rates = [&c](int line) {
        return QList<double>{c.shownRate(line, TaxHead::cgst).value_or(-1), c.shownRate(line, TaxHead::sgst).value_or(-1),
                             c.shownRate(line, TaxHead::igst).value_or(-1)};
    };
    QCOMPARE(rates(1), (QList<double>{9, 9, 0}));

    // Another state's customer moves the seeded fields to IGST.
    c.selectCustomer(customerOf("cus_29"));
    // The same 18 % moves from 9 and 9 to one head, on a line that was priced under the old state
    // before.
    f.settle();
    QCOMPARE(rates(0), (QList<double>{0, 0, 18}));
    QCOMPARE(f.previews().last()["items"][0].contains("cgstPercentOverride"), false);

    // A tax-mode switch and back gives the right heads again.
    c.changeCustomer();
    c.setTaxMode(BillTaxMode::withoutGst);
    f.settle();
    QCOMPARE(rates(0), (QList<double>{0, 0, 0}));
    c.setTaxMode(BillTaxMode::withGst);
    f.settle();
    QCOMPARE(rates(0), (QList<double>{9, 9, 0}));
    // The tax mode is remembered for the user as soon as it is set, apart from any draft.
    QCOMPARE(f.preferences.values.value(QStringLiteral("lastUsed.billing.taxMode.usr_1")), QStringLiteral("WITH_GST"));

    // Lines without a typed rate carry none in bodies and drafts.
    const std::optional<Json> drafted = f.draft();
    // Checked on its own first, because reading the lines of a missing draft would go through an
    // empty optional.
    QVERIFY(drafted);
    for (const Json &line : drafted->at("items"))
        QVERIFY(!line.contains("cgstPercentOverride") && !line.contains("igstPercentOverride"));
}

// One typed rate makes the line send all three heads, the untyped one with the rate it shows, here
// IGST 0. The draft keeps the two typed ones alone, so after a restore the third is still open to
// follow a preview. The second line is left alone for comparison.
void BillingControllerTest::typedRateSendsAllThreeAndDraftsOnlyItself()
{
    BillingControllerFixture f;
    BillingController &c = f.make();
    c.addToCart(productOf(0));
    c.addToCart(productOf(2));
    f.settle();
    c.updateItemRate(0, TaxHead::cgst, 2.5);
    c.updateItemRate(0, TaxHead::sgst, 2.5);
    f.settle();
    const Json sent = f.previews().last()["items"][0];
    QVERIFY(sent["cgstPercentOverride"] == 2.5);
    QVERIFY(sent["sgstPercentOverride"] == 2.5);
    QVERIFY(sent["igstPercentOverride"] == 0);
    QVERIFY(!f.previews().last()["items"][1].contains("cgstPercentOverride"));
    const Json drafted = f.draft()->at("items")[0];
    QVERIFY(drafted["cgstPercentOverride"] == 2.5);
    QVERIFY(drafted["sgstPercentOverride"] == 2.5);
    QVERIFY(!drafted.contains("igstPercentOverride"));

    // The typed rates stay through a change of state, and the line keeps sending what its other
    // field shows, while an untouched line takes the new state's heads.
    c.selectCustomer(customerOf("cus_29"));
    f.settle();
    QCOMPARE(c.shownRate(0, TaxHead::cgst).value_or(-1), 2.5);
    QCOMPARE(c.shownRate(0, TaxHead::igst).value_or(-1), 0.0);
    QCOMPARE(c.shownRate(1, TaxHead::igst).value_or(-1), 18.0);

    // Clearing the fields makes them seeded again, never 0 %.
    c.changeCustomer();
    // No value takes the typed rate back, whereas 0 would be a typed rate of 0 %. The line then
    // shows 9 again and sends no override.
    c.updateItemRate(0, TaxHead::cgst, std::nullopt);
    c.updateItemRate(0, TaxHead::sgst, std::nullopt);
    f.settle();
    QCOMPARE(c.shownRate(0, TaxHead::cgst), 9);
    QVERIFY(!c.isRateTyped(0, TaxHead::cgst));
    QVERIFY(!f.previews().last()["items"][0].contains("cgstPercentOverride"));
}

void BillingControllerTest::amountFollowsTheTotalUntilTyped()
{
    BillingControllerFixture f;
    f.preferences.values[accountKey] = QStringLiteral("acc_cash");
    BillingController &c = f.make();
    QCOMPARE(c.paymentAccountId(), QStringLiteral("acc_cash"));
    c.addToCart(productOf(0));
    f.settle();
    QCOMPARE(c.paymentAmount(), f.grandTotal());
    c.updateQuantity(0, 3);
    f.settle();
    QCOMPARE(c.paymentAmount(), f.grandTotal());
    QVERIFY(qFuzzyCompare(f.grandTotal(), 3 * 28 * 1.18));

    c.setPaymentAmount(100);
    c.updateQuantity(0, 5);
    f.settle();
    QCOMPARE(c.paymentAmount(), 100.0);
    QVERIFY(f.previews().last()["payments"][0]["amount"] == 100);
    QVERIFY(c.isPaymentAboveTotal() == (100 > f.grandTotal()));
}

// One product makes the total 33.04, so paying 10 leaves 23.04 due. Where no payment would go out,
// paidNow() gives no value and the whole total is due.
void BillingControllerTest::dueFollowsThePaymentAsItStands()
{
    BillingControllerFixture f;
    f.preferences.values[accountKey] = QStringLiteral("acc_cash");
    BillingController &c = f.make();
    QVERIFY(!c.dueAfterPayment());
    c.addToCart(productOf(0));
    f.settle();
    QCOMPARE(c.paidNow().value_or(-1), f.grandTotal());
    QCOMPARE(c.dueAfterPayment().value_or(-1), 0.0);
    c.setPaymentAmount(10);
    f.settle();
    QCOMPARE(c.paidNow().value_or(-1), 10.0);
    QVERIFY(qFuzzyCompare(*c.dueAfterPayment(), f.grandTotal() - 10));
    // Above the total: refused on save, so it leaves the whole total due.
    c.setPaymentAmount(f.grandTotal() + 1);
    f.settle();
    QVERIFY(!c.paidNow());
    QCOMPARE(c.dueAfterPayment().value_or(-1), f.grandTotal());
    // Puts a payment back that would be accepted, so that the next check fails or holds because of
    // the missing account and not because of the amount.
    c.setPaymentAmount(10);
    f.settle();
    // No account: nothing is paid, whatever the amount field holds.
    c.setPaymentAccount(std::nullopt);
    f.settle();
    QVERIFY(!c.paidNow());
    QCOMPARE(c.dueAfterPayment().value_or(-1), f.grandTotal());
}

// saveDraftNow() skips the delay. An account filled in from the preferences is not the user's
// work, so it alone makes no draft; a note does, and saving again after the note is emptied
// removes the stored draft.
void BillingControllerTest::untouchedTabWithTheRememberedAccountIsNoDraft()
{
    BillingControllerFixture f;
    f.preferences.values[accountKey] = QStringLiteral("acc_cash");
    BillingController &c = f.make();
    QCOMPARE(c.paymentAccountId(), QStringLiteral("acc_cash"));
    c.saveDraftNow();
    QVERIFY(!f.draft());
    c.setNotes(QStringLiteral("Call before delivery"));
    c.saveDraftNow();
    QVERIFY(f.draft());
    c.setNotes(QString());
    c.saveDraftNow();
    QVERIFY(!f.draft());
}

// An automatic amount sent with the next preview would be above a total that went down, and the
// back-end would refuse the preview: the amount follows every total, down as well as up.
void BillingControllerTest::automaticAmountFollowsALowerTotal()
{
    // Three at 620 come to 2194.80 with tax and one to 731.60. Keeping the first amount after the
    // quantity drops would offer three times what is owed.
    BillingControllerFixture f;
    f.preferences.values[accountKey] = QStringLiteral("acc_cash");
    BillingController &c = f.make();
    c.addToCart(productOf(1));
    c.updateQuantity(0, 3);
    f.settle();
    QVERIFY(qFuzzyCompare(f.grandTotal(), 3 * 620 * 1.18));
    QCOMPARE(c.paymentAmount().value_or(-1), f.grandTotal());

    c.updateQuantity(0, 1);
    f.settle();
    QVERIFY(qFuzzyCompare(f.grandTotal(), 620 * 1.18));
    QCOMPARE(c.paymentAmount().value_or(-1), f.grandTotal());
    c.setBillDiscount(10);
    f.settle();
    // The discounted total is taken from the preview, not worked out here, so the test depends
    // only on its being lower than before.
    const double discounted = f.grandTotal();
    QVERIFY(discounted < 620 * 1.18);
    QCOMPARE(c.paymentAmount().value_or(-1), discounted);
    QVERIFY(!c.paymentRefusal());
    // Paid in full: nothing is due.
    QCOMPARE(c.preview()->dueAmount, 0.0);

    // The bill goes out with the whole of the latest total.
    const TaskOutcome<std::optional<Bill>> outcome = runTask(c.submit());
    // The outer optional says that the task gave a result, the inner one that the result is a
    // bill. A refused submission gives the first without the second, so both must be looked at.
    QVERIFY(outcome.value && *outcome.value);
    QCOMPARE(f.backend.bodies("POST", "/bills").first()["payments"][0]["amount"].get<double>(), discounted);
}

// A typed payment above a total that went down: the figures of the bill stay on screen, the
// reason stands at the amount, and the bill is not sent until the amount is mended.
void BillingControllerTest::refusedPaymentKeepsTheTotalsAndSaysWhy()
{
    // Two at 620 come to 1463.20, so a typed 1000 leaves 463.20 due. With one the total is 731.60
    // and the same 1000 is too much.
    BillingControllerFixture f;
    BillingController &c = f.make();
    c.addToCart(productOf(1));
    c.updateQuantity(0, 2);
    c.setPaymentAccount(QStringLiteral("acc_cash"));
    c.setPaymentAmount(1000);
    f.settle();
    QVERIFY(!c.paymentRefusal());
    QCOMPARE(c.preview()->dueAmount, 2 * 620 * 1.18 - 1000);

    c.updateQuantity(0, 1);
    f.settle();
    QCOMPARE(c.paymentRefusal(), QStringLiteral("Payment exceeds the bill total."));
    QVERIFY(c.preview());
    QVERIFY(qFuzzyCompare(f.grandTotal(), 620 * 1.18));
    QCOMPARE(c.paymentAmount(), 1000.0);
    // The refusal is held apart from the general error while the form is edited; it becomes the
    // error only when the user submits.
    QVERIFY(!c.error());

    TaskOutcome<std::optional<Bill>> outcome = runTask(c.submit());
    QVERIFY(outcome.value && !*outcome.value);
    QCOMPARE(c.error(), QStringLiteral("Payment exceeds the bill total."));
    QVERIFY(f.backend.bodies("POST", "/bills").isEmpty());

    // A new amount clears the reason; the next preview takes it.
    c.setPaymentAmount(500);
    QVERIFY(!c.paymentRefusal());
    f.settle();
    QVERIFY(!c.paymentRefusal());
    QCOMPARE(c.preview()->dueAmount, 620 * 1.18 - 500);

    // A refusal that is not the payment's still clears the figures.
    f.server.onJson("POST", "/bills/preview", 422, R"({"message":"Product p2 is inactive."})");
    c.updateQuantity(0, 2);
    f.settle();
    QVERIFY(!c.preview());
    QVERIFY(!c.paymentRefusal());
}

// Choosing no account leaves the amount in its field, ready for when an account is picked again,
// but the preview body then has no payments key at all.
void BillingControllerTest::noAccountKeepsTheAmountAndSendsNoPayment()
{
    BillingControllerFixture f;
    f.preferences.values[accountKey] = QStringLiteral("acc_cash");
    BillingController &c = f.make();
    c.addToCart(productOf(0));
    f.settle();
    const std::optional<double> amount = c.paymentAmount();
    QVERIFY(amount);
    c.setPaymentAccount(std::nullopt);
    f.settle();
    QCOMPARE(c.paymentAmount(), amount);
    QVERIFY(!f.previews().last().contains("payments"));
    // The remembered account stays.
    QCOMPARE(f.preferences.values.value(accountKey), QStringLiteral("acc_cash"));
}

// With no preview there is no total to copy, and an empty field says so better than 0 would. The
// account is remembered at once, and the amount arrives with the first preview after a line is
// added.
void BillingControllerTest::accountBeforeAnyPreviewLeavesTheAmountEmpty()
{
    BillingControllerFixture f;
    BillingController &c = f.make();
    c.setPaymentAccount(QStringLiteral("acc_bank"));
    QVERIFY(!c.paymentAmount());
    QCOMPARE(f.preferences.values.value(accountKey), QStringLiteral("acc_bank"));
    c.addToCart(productOf(0));
    QVERIFY(!c.paymentAmount());
    f.settle();
    QCOMPARE(c.paymentAmount(), f.grandTotal());
}

// The bill has no payment, so filling in the remembered account would add one that was not there.
// The line's cess of 0 is kept as an override, while CGST stays untyped and follows the preview.
void BillingControllerTest::editModeIgnoresTheRememberedAccount()
{
    BillingControllerFixture f;
    f.preferences.values[accountKey] = QStringLiteral("acc_cash");
    BillingController &c = f.make(editedBill(Json::array(), "cus_27"));
    QVERIFY(!c.paymentAccountId());
    QCOMPARE(c.items().size(), 1);
    QCOMPARE(c.items().first().cessPercentOverride, 0.0);
    QVERIFY(!c.items().first().cgstPercentOverride);
    QCOMPARE(c.shownRate(0, TaxHead::cgst), 9);
    // The customer's record replaces the bill's name once it arrives.
    QTRY_COMPARE(c.customer()->phone, QStringLiteral("9822011001"));
    QVERIFY(!f.draft());
}

// Without a new preview the bill would go out with the automatic payment of 33.04 for one product,
// although the cart holds three. Submitting therefore runs the waiting preview first and sends its
// total, 99.12.
void BillingControllerTest::submitWithAPendingEditPreviewsFirst()
{
    BillingControllerFixture f;
    f.preferences.values[accountKey] = QStringLiteral("acc_cash");
    BillingController &c = f.make();
    c.addToCart(productOf(0));
    f.settle();
    c.updateQuantity(0, 3); // the timer is still pending
    f.server.clearRequests();
    const TaskOutcome<std::optional<Bill>> outcome = runTask(c.submit());
    QVERIFY(outcome.value && *outcome.value);
    // The full list of paths shows the order as well as the number: one preview, then one bill.
    QStringList paths;
    for (const RecordedRequest &r : f.server.requests())
        paths << r.path;
    QCOMPARE(paths, (QStringList{QStringLiteral("/bills/preview"), QStringLiteral("/bills")}));
    const Json created = f.backend.bodies("POST", "/bills").first();
    QCOMPARE(created["payments"][0]["amount"].get<double>(), 3 * 28 * 1.18);
    // The user chose no date, so none is sent.
    QVERIFY(!created.contains("billDate"));
}

// The delay has not ended when submit() is called, so this preview is the one that submitting
// itself asks for. Its failure must stop the bill, put the server's message on the form and leave
// the controller ready for another try.
void BillingControllerTest::submitStopsOnAFailedPreview()
{
    BillingControllerFixture f;
    BillingController &c = f.make();
    c.addToCart(productOf(0));
    f.server.onJson("POST", "/bills/preview", 422, R"({"message":"Product p1 is inactive."})");
    const TaskOutcome<std::optional<Bill>> outcome = runTask(c.submit());
    QVERIFY(outcome.value && !*outcome.value);
    QCOMPARE(c.error(), QStringLiteral("Product p1 is inactive."));
    QVERIFY(f.backend.bodies("POST", "/bills").isEmpty());
    QVERIFY(!c.isBusy());
}

void BillingControllerTest::outOfOrderPreviewsKeepTheLater()
{
    BillingControllerFixture f;
    f.preferences.values[accountKey] = QStringLiteral("acc_cash");
    BillingController &c = f.make();
    // A dropped reply leaves no trace in the controller, so its arrival is counted at the network
    // manager instead. Without that the checks at the end could run before the old reply is there.
    QSignalSpy replies(&sharedNetworkAccessManager(), &QNetworkAccessManager::finished);
    f.backend.holdPreviews = 1;
    c.addToCart(productOf(0));
    f.clock.advance(BillingController::sideEffectDelayMs);
    // The first preview must be waiting inside the server before the second edit; otherwise it
    // could be the second that is held.
    QTRY_COMPARE(f.backend.previewGate.waiting(), 1);
    c.updateQuantity(0, 2);
    f.clock.advance(BillingController::sideEffectDelayMs);
    QTRY_VERIFY(c.preview());
    // Loading is over as soon as the newest preview is answered, even though the first is still
    // held.
    QVERIFY(!c.isPreviewLoading());
    const double later = f.grandTotal();
    QVERIFY(qFuzzyCompare(later, 2 * 28 * 1.18));

    // Taken before the gate opens, so that the old reply can't be counted already.
    const int before = int(replies.count());
    f.backend.previewGate.open();
    QTRY_COMPARE(replies.count(), before + 1);
    // Gives handlers still queued behind the finished signal their turn before the totals are
    // checked.
    QCoreApplication::processEvents();
    QCOMPARE(f.grandTotal(), later);
    QCOMPARE(c.paymentAmount(), later);

    // The bill pays 66.08, the total for two, and not the 33.04 of the late reply for one.
    runTask(c.submit());
    QCOMPARE(f.backend.bodies("POST", "/bills").first()["payments"][0]["amount"].get<double>(), later);
}

// The step is matched in refusals() by its start, its end or the whole text, so its wording
// decides which edits are made. Messages about a line begin with the product's name, here that of
// the second line, which shows that the right one is found.
void BillingControllerTest::refusals_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("message");
    const QString line = QStringLiteral("\"Amul Ghee 1L\", ");
    QTest::newRow("empty cart") << "empty" << "Add at least one product before completing the bill.";
    QTest::newRow("negative quantity stored as 0")
        << "quantity" << "Enter a quantity for \"Amul Ghee 1L\", or remove it from the cart.";
    QTest::newRow("quantity of four decimals") << "fine quantity" << line + "Qty: Enter at most three decimals.";
    QTest::newRow("negative price") << "price" << line + "Price: Enter more than 0.";
    QTest::newRow("discount above 100") << "discount" << line + "Disc %: Enter a number from 0 to 100.";
    QTest::newRow("negative cess") << "cess" << line + "Cess %: Enter a number from 0 to 100.";
    QTest::newRow("negative typed SGST") << "sgst" << line + "GST: Enter a number from 0 to 100.";
    QTest::newRow("CGST unlike SGST") << "cgst and sgst" << line + "GST: CGST and SGST must be equal.";
    QTest::newRow("bill discount") << "bill discount" << "Bill discount %: Enter a number from 0 to 100.";
    QTest::newRow("payment below the paisa") << "payment" << "Amount paid now: Enter at most two decimals.";
    QTest::newRow("notes over 1,000 characters") << "notes" << "Notes: Enter at most 1000 characters.";
    QTest::newRow("quantity before price") << "quantity and price"
                                           << "Enter a quantity for \"Amul Ghee 1L\", or remove it from the cart.";
}

void BillingControllerTest::refusals()
{
    QFETCH(QString, step);
    QFETCH(QString, message);
    BillingControllerFixture f;
    BillingController &c = f.make();
    if (step != QLatin1String("empty")) {
        c.addToCart(productOf(0));
        c.addToCart(productOf(1));
    }
    // "quantity and price" passes both this test and the one for a text ending in "price", so that
    // row has two faults and shows which is told first. "fine quantity" does not start with
    // "quantity" and gets its own edit.
    if (step.startsWith(QLatin1String("quantity")))
        c.updateQuantity(1, -3);
    if (step == QLatin1String("fine quantity"))
        c.updateQuantity(1, 0.0001);
    if (step.endsWith(QLatin1String("price")))
        c.updateUnitPrice(1, -1);
    if (step == QLatin1String("discount"))
        c.updateItemDiscount(1, 101);
    if (step == QLatin1String("cess"))
        c.updateItemCessPercent(1, -1);
    if (step == QLatin1String("sgst"))
        c.updateItemRate(1, TaxHead::sgst, -0.5);
    // Both rates are within 0 to 100, so nothing but their being unequal can cause the refusal.
    if (step == QLatin1String("cgst and sgst")) {
        c.updateItemRate(1, TaxHead::cgst, 9);
        c.updateItemRate(1, TaxHead::sgst, 5);
    }
    if (step == QLatin1String("bill discount"))
        c.setBillDiscount(-5);
    if (step == QLatin1String("payment")) {
        c.setPaymentAccount(QStringLiteral("acc_cash"));
        // Three decimals, one more than an amount in rupees and paise can have.
        c.setPaymentAmount(10.005);
    }
    // One character over the limit of 1000.
    if (step == QLatin1String("notes"))
        c.setNotes(QString(1001, QLatin1Char('n')));
    // The clock has not moved, so no preview has been sent for these edits. The count of 0 at the
    // end shows that submitting checks the form before it asks for one.
    f.server.clearRequests();
    const TaskOutcome<std::optional<Bill>> outcome = runTask(c.submit());
    QVERIFY(outcome.value && !*outcome.value);
    QCOMPARE(c.error(), message);
    QCOMPARE(f.server.requestCount(), 0);
}

// What may not be sent is not previewed either: the pending preview finds the refusal and the
// form falls back to the estimate; putting it right previews again.
void BillingControllerTest::noPreviewWhileALineIsBeyondTheLimits()
{
    BillingControllerFixture f;
    BillingController &c = f.make();
    c.addToCart(productOf(0));
    f.clock.advance(BillingController::sideEffectDelayMs);
    QTRY_VERIFY(c.preview());
    // The count before the bad edit is the base for the two checks below: unchanged while the
    // quantity is too high, and one more after it is put right.
    const int previews = int(f.backend.bodies("POST", "/bills/preview").size());
    c.updateQuantity(0, 10'000'000);
    // The problem shows as soon as the quantity is set, ahead of the delay. Ten million is over
    // the limit of one million.
    QCOMPARE(c.lineProblem(0)->text(), QStringLiteral("Qty: Cannot exceed 1000000."));
    f.clock.advance(BillingController::sideEffectDelayMs);
    QTRY_VERIFY(!c.preview());
    QCOMPARE(int(f.backend.bodies("POST", "/bills/preview").size()), previews);
    c.updateQuantity(0, 2);
    QVERIFY(!c.lineProblem(0));
    f.clock.advance(BillingController::sideEffectDelayMs);
    QTRY_VERIFY(c.preview());
    QCOMPARE(int(f.backend.bodies("POST", "/bills/preview").size()), previews + 1);
}

// A bill holds at most 500 lines: the 501st product is refused with a word, one more of a
// product already there is not.
void BillingControllerTest::fiveHundredAndFirstLineIsRefused()
{
    BillingControllerFixture f;
    BillingController &c = f.make();
    Json json = FakeBillingBackend::products()[0];
    // Different ids make different lines, so this fills the bill exactly to its limit without an
    // error.
    for (int i = 0; i < InputLimits::maxLines; ++i) {
        json["id"] = "lp" + std::to_string(i);
        c.addToCart(Product::fromJson(json));
    }
    QVERIFY(!c.error());
    json["id"] = "lp500";
    c.addToCart(Product::fromJson(json));
    QCOMPARE(int(c.items().size()), InputLimits::maxLines);
    QCOMPARE(c.error(), QStringLiteral("At most 500 lines can be added."));
    // A product already in the cart raises the quantity of its line from 1 to 2 and needs no new
    // one, so the limit does not apply.
    json["id"] = "lp0";
    c.addToCart(Product::fromJson(json));
    QCOMPARE(c.items().first().quantity, 2.0);
}

// The lists are compared as text, so the order of the keys and the form of a number count.
// payment() takes a double, which is why its amounts are written as 10.0 and 20.0.
void BillingControllerTest::editSendsUnchangedPaymentsAsRead_data()
{
    QTest::addColumn<QByteArray>("recorded"); // the bill's payments, as JSON
    QTest::addColumn<QString>("change");      // to the payment shown: "", "amount 50", "bank"
    QTest::addColumn<QByteArray>("sent");     // the edit's payments, as JSON
    const Json cash = payment("acc_cash", 10);
    const Json bank = payment("acc_bank", 20);
    const auto text = [](std::initializer_list<Json> payments) {
        Json list = Json::array();
        for (const Json &each : payments)
            list.push_back(each);
        return QByteArray::fromStdString(list.dump());
    };
    // Listed, not edited: each goes back with its id and date, so the back-end keeps its day.
    QTest::newRow("two recorded: each as read") << text({cash, bank}) << "" << text({cash, bank});
    QTest::newRow("the only one untouched: as read") << text({cash}) << "" << text({cash});
    // A changed payment goes out with just its account and its amount; the id and the date of the
    // recorded one are gone.
    QTest::newRow("its amount changed: as typed")
        << text({cash}) << "amount 50" << text({Json{{"accountId", "acc_cash"}, {"amount", 50.0}}});
    QTest::newRow("its account changed: as typed")
        << text({cash}) << "bank" << text({Json{{"accountId", "acc_bank"}, {"amount", 10.0}}});
}

void BillingControllerTest::editSendsUnchangedPaymentsAsRead()
{
    QFETCH(QByteArray, recorded);
    QFETCH(QString, change);
    QFETCH(QByteArray, sent);
    BillingControllerFixture f;
    // The default answers do not serve this test's edit, so the route builds a bill from the body
    // it was sent.
    f.server.on("PATCH", "/bills/b7", [](const httplib::Request &req, httplib::Response &res) {
        res.set_content(FakeBillingBackend::bill(Json::parse(req.body), "b7", "INV-000007").dump(), "application/json");
    });
    const Json payments = Json::parse(recorded.toStdString());
    BillingController &c = f.make(editedBill(payments));
    // The form has room for one payment. With more than one recorded they are locked, and the rows
    // with a change therefore have a single payment.
    QCOMPARE(c.arePaymentsLocked(), payments.size() > 1);
    if (change == QLatin1String("bank"))
        c.setPaymentAccount(QStringLiteral("acc_bank"));
    else if (change.startsWith(QLatin1String("amount ")))
        c.setPaymentAmount(change.mid(7).toDouble());
    // The new total of 132.16 is above the payments in all rows, so none is refused as too high.
    // It also shows that a recorded payment does not follow the total as an automatic amount does.
    c.updateQuantity(0, 4);
    // An edit without a reason is refused, and just the second try, with a reason, reaches the
    // server. The spaces around the reason are cut off before it is sent.
    const TaskOutcome<std::optional<Bill>> refused = runTask(c.submit());
    QVERIFY(refused.value && !*refused.value);
    QCOMPARE(c.error(), QStringLiteral("Enter a reason for this edit."));
    c.setEditReason(QStringLiteral("  Customer took two more  "));
    const TaskOutcome<std::optional<Bill>> outcome = runTask(c.submit());
    QVERIFY(outcome.value && *outcome.value);
    const Json body = f.backend.bodies("PATCH", "/bills/b7").first();
    QCOMPARE(QByteArray::fromStdString(body["payments"].dump()), sent);
    QVERIFY(body["reason"] == "Customer took two more");
    // The bill's own date goes back with the edit, whereas a new bill sends a date only if one was
    // chosen.
    QVERIFY(body["billDate"] == "2025-03-05T08:35:00.000Z");
    QCOMPARE((*outcome.value)->id, QStringLiteral("b7"));
}

// CreateBillInput::toJson() leaves an empty list out, as it does for a new bill without a payment.
// An edit that takes the last payment away must still name the key, with an empty list.
void BillingControllerTest::removingTheOnlyPaymentSendsAnEmptyList()
{
    BillingControllerFixture f;
    f.server.on("PATCH", "/bills/b7", [](const httplib::Request &req, httplib::Response &res) {
        res.set_content(FakeBillingBackend::bill(Json::parse(req.body), "b7", "INV-000007").dump(), "application/json");
    });
    BillingController &c = f.make(editedBill(Json::array({payment("acc_cash", 66.08)})));
    QCOMPARE(c.paymentAccountId(), QStringLiteral("acc_cash"));
    QCOMPARE(c.paymentAmount(), 66.08);
    c.setPaymentAccount(std::nullopt);
    c.setEditReason(QStringLiteral("Paid by mistake"));
    runTask(c.submit());
    const Json sent = f.backend.bodies("PATCH", "/bills/b7").first();
    QVERIFY(sent.contains("payments"));
    QVERIFY(sent["payments"] == Json::array());
    // In its place in the body's order: after the lines, before the tax mode.
    QStringList keys;
    // Walks the keys in the order in which they were sent, which works because Json keeps that
    // order.
    for (const auto &item : sent.items())
        keys << QString::fromStdString(item.key());
    QCOMPARE(keys, (QStringList{"items", "payments", "taxMode", "billDate", "reason"}));
}

// The customer, lines, notes and preview are cleared for the next bill, while the tax mode stays
// as chosen. The draft must be there before the submission, or its absence afterwards would prove
// nothing.
void BillingControllerTest::creationResetsTheFormAndClearsTheDraft()
{
    BillingControllerFixture f;
    BillingController &c = f.make();
    c.selectCustomer(customerOf("cus_27"));
    c.addToCart(productOf(0));
    c.setNotes(QStringLiteral("Fragile"));
    c.setTaxMode(BillTaxMode::reverseGst);
    f.settle();
    QVERIFY(f.draft());
    const TaskOutcome<std::optional<Bill>> outcome = runTask(c.submit());
    QCOMPARE((*outcome.value)->invoiceNumber, QStringLiteral("INV-000042"));
    QVERIFY(!f.draft());
    QVERIFY(c.items().isEmpty() && !c.customer() && !c.notes() && !c.preview());
    QCOMPARE(c.taxMode(), BillTaxMode::reverseGst);
    // Nothing is drafted again on this controller.
    c.addToCart(productOf(0));
    f.settle();
    c.saveDraftNow();
    QVERIFY(!f.draft());
}

// The spaces around a code are cut off before the look-up. A 404 gets a fixed text of the
// controller's own, while another failure shows the message the server sent.
void BillingControllerTest::barcodeFailures_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("lines");
    QTest::newRow("found") << " 8902 " << QString() << 1;
    QTest::newRow("no product: 404") << "4000" << "No product found for this barcode." << 0;
    QTest::newRow("server failure: its message") << "boom" << "Barcode look-up failed." << 0;
    QTest::newRow("blank: nothing sent") << "   " << QString() << 0;
}

void BillingControllerTest::barcodeFailures()
{
    QFETCH(QString, code);
    QFETCH(QString, error);
    QFETCH(int, lines);
    BillingControllerFixture f;
    BillingController &c = f.make();
    const auto added = runTask(c.addProductByBarcode(code));
    // No error reads as an empty string here, which is what the rows for a found and a blank code
    // expect.
    QCOMPARE(c.error().value_or(QString()), error);
    QCOMPARE(c.items().size(), lines);
    // The product added is handed back, to be said; none when nothing was added.
    QVERIFY(added.value);
    QCOMPARE(added.value->has_value(), lines == 1);
    if (code.trimmed().isEmpty())
        QCOMPARE(f.server.requestCount(), 0);
}

void BillingControllerTest::brokenDraftKeepsWhatWasReadBeforeIt()
{
    BillingControllerFixture f;
    // The customer and the line are well formed; just the date at the end can't be read. The
    // discount, a plain value read before it, stays on the form, but the customer and the lines do
    // not, so a half-restored cart is not shown.
    const QString broken = QStringLiteral(
        R"({"customer":{"id":"cus_27","name":"Asha Traders","phone":null},)"
        R"("items":[{"productId":"p1","productName":"Tata Salt 1kg","unitPrice":28,"unitLabel":"","quantity":2}],)"
        R"("billDiscountPercent":5,"taxMode":"WITH_GST","billDate":"yesterday"})");
    f.preferences.values[firstTabDraftKey] = broken;
    BillingController &c = f.make();
    QVERIFY(c.items().isEmpty());
    QVERIFY(!c.customer());
    QCOMPARE(c.billDiscountPercent(), 5.0);
    QVERIFY(!f.preferences.values.contains(firstTabDraftKey));
    // Set aside, not lost, and said once.
    QCOMPARE(f.preferences.values.value(QStringLiteral("billing.draftBroken.usr_1.org_1.tab_1")), broken);
    QVERIFY(c.error());
}

// The body has the date as a UTC instant with a Z, the draft as local time without one. Reading
// the draft back as local time and turning it into UTC must give the same moment, 04:30 UTC on 1
// March.
void BillingControllerTest::draftBillDateOnlyWhenChosen()
{
    BillingControllerFixture f;
    BillingController &c = f.make();
    c.addToCart(productOf(0));
    f.settle();
    QVERIFY(!f.draft()->contains("billDate"));
    QVERIFY(!f.previews().last().contains("billDate"));
    const QDateTime chosen(QDate(2025, 3, 1), QTime(4, 30), Qt::UTC);
    c.setBillDate(chosen);
    f.settle();
    QVERIFY(f.previews().last()["billDate"] == "2025-03-01T04:30:00.000Z");
    // Local wall-clock time without a zone; it reads back as the same instant.
    const QString drafted = QString::fromStdString(f.draft()->at("billDate").get<std::string>());
    QVERIFY(!drafted.endsWith(QLatin1Char('Z')));
    QCOMPARE(QDateTime::fromString(drafted, Qt::ISODateWithMs).toUTC(), chosen);

    // A restored draft with a date keeps it.
    BillingController &again = f.make();
    QCOMPARE(again.billDate(), chosen);
}

// A name made of spaces counts as empty and stops before the server is asked. In the second call
// the name is trimmed and the three empty fields are left out of the body, and the new customer
// becomes the one on the bill.
void BillingControllerTest::blankQuickAddSendsNothing()
{
    BillingControllerFixture f;
    BillingController &c = f.make();
    const TaskOutcome<bool> outcome =
        runTask(c.quickAddCustomer(QStringLiteral("   "), QString(), QString(), QString(), QString()));
    QCOMPARE(outcome.value, std::optional<bool>(false));
    QCOMPARE(c.error(), QStringLiteral("Enter a name for the new customer."));
    QCOMPARE(f.server.requestCount(), 0);

    const TaskOutcome<bool> added = runTask(
        c.quickAddCustomer(QStringLiteral(" Kiran "), QStringLiteral("98"), QString(), QString(), QString()));
    QCOMPARE(added.value, std::optional<bool>(true));
    QCOMPARE(c.customer()->id, QStringLiteral("cus_new"));
    QCOMPARE(f.backend.bodies("POST", "/customers").first().dump(), R"({"name":"Kiran","phone":"98"})");
}

void BillingControllerTest::staleSearchRepliesAreDropped()
{
    BillingControllerFixture f;
    BillingController &c = f.make();
    ServerGate gate;
    // The search for "slow" stops at the gate and would give p1, while any other text gets p3 at
    // once. The ids thus show which reply the controller kept.
    f.server.on("GET", "/products", [&gate](const httplib::Request &req, httplib::Response &res) {
        Json items = Json::array();
        if (req.get_param_value("search") == "slow") {
            gate.wait();
            items.push_back(FakeBillingBackend::products()[0]);
        } else {
            items.push_back(FakeBillingBackend::products()[2]);
        }
        res.set_content(Json{{"items", items}, {"total", 1}}.dump(), "application/json");
    });
    QSignalSpy replies(&sharedNetworkAccessManager(), &QNetworkAccessManager::finished);
    c.searchProducts(QStringLiteral("slow"));
    // Makes sure that the first search is really under way before the second starts, so that its
    // reply comes last.
    QTRY_COMPARE(gate.waiting(), 1);
    c.searchProducts(QStringLiteral("fast"));
    // The search is over once the newest text is answered; the held one no longer counts as
    // searching.
    QTRY_VERIFY(!c.isSearchingProducts());
    QCOMPARE(c.productResults().first().id, QStringLiteral("p3"));
    const int before = int(replies.count());
    gate.open();
    // The old reply has now arrived. The results must still be the single p3, and the flag must
    // not change either.
    QTRY_COMPARE(replies.count(), before + 1);
    QCoreApplication::processEvents();
    QCOMPARE(c.productResults().size(), 1);
    QCOMPARE(c.productResults().first().id, QStringLiteral("p3"));
    QVERIFY(!c.isSearchingProducts());
}

TESSALY_GUILESS_TEST(BillingControllerTest)
