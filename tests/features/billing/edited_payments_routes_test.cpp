#include "edited_payments_routes_test.h"

#include "features/customers/customers_session.h"
#include "features/purchases/purchase_backend.h"

#include "core/billing/billing_controller.h"
#include "core/purchases/purchase_entry_controller.h"
#include "support/reply_json.h"
#include "support/test_main.h"

#include <QTest>

#include <chrono>

using devbackend::Json;
using namespace std::chrono_literals;

void EditedPaymentsRoutesTest::anEditInTheAppKeepsEachPaymentAndItsDay_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("payments");
    for (const char *family : {"bill", "purchase"}) {
        QTest::addRow("%s, one payment (edited in place)", family) << family << 1;
        QTest::addRow("%s, two payments (listed)", family) << family << 2;
    }
}

// An edit saved in the app three days after the document changes a quantity only: every payment
// stays the one it was, with its id and its day, and no money moves in any account.
void EditedPaymentsRoutesTest::anEditInTheAppKeepsEachPaymentAndItsDay()
{
    QFETCH(QString, family);
    QFETCH(int, payments);
    const bool bill = family == QLatin1String("bill");
    PurchaseBackend b;
    Json body = bill ? Json{{"customerId", "cus_1"},
                            {"items", Json::array({Json{{"productId", "prd_23"}, {"quantity", 2}, {"unitPriceOverride", 100}}})},
                            {"taxMode", "WITH_GST"}}
                     : Json{{"supplierId", "sup_1"},
                            {"supplierName", "Deccan Wholesale"},
                            {"purchaseDate", "2026-12-10T18:30:00.000Z"},
                            {"items", Json::array({Json{{"productId", "prd_23"}, {"quantity", 2}, {"purchaseRate", 100},
                                                        {"cgstPercent", 9}, {"sgstPercent", 9}, {"igstPercent", 0}}})}};
    body["payments"] = Json::array({Json{{"accountId", "acc_hdfc"}, {"amount", 100}}});
    if (payments == 2)
        body["payments"].push_back(Json{{"accountId", "acc_cash"}, {"amount", 50}});
    const std::string path = bill ? "/bills" : "/purchases";
    const auto made = b.post(path, body);
    QCOMPARE(made->status, 201);
    const Json created = parsed(made);
    const QString id = QString::fromStdString(created["id"].get<std::string>());
    const long long movements = b.get("/accounts/transactions")["total"].get<long long>();

    const auto later = b.backend->now() + 72h;
    b.backend->setNow([later] { return later; });
    {
        const std::unique_lock accounts = b.backend->lockAccounts();
        b.backend->store().accessTokens["shop"].expiresAt = devbackend::DemoStore::TimePoint::max();
    }
    CustomersSession session(b.baseUrl());
    session.signIn(QStringLiteral("shop"), QStringLiteral("org_1"));
    const ApiClient api(createResilientClient(), b.baseUrl());
    std::optional<QString> error;
    if (bill) {
        BillingController controller{BillingRepository(api), ProductRepository(api), CustomerRepository(api),
                                     AccountRepository(api),
                                     BillingControllerServices{session.auth, session.preferences, session.clock,
                                                               QStringLiteral("org_1")},
                                     Bill::fromJson(created)};
        runTask(controller.load());
        controller.updateQuantity(0, 3);
        controller.setEditReason(QStringLiteral("Customer took one more"));
        if (!runTask(controller.submit()).value.value_or(std::nullopt))
            error = controller.error().value_or(QStringLiteral("not saved"));
    } else {
        PurchaseEntryController controller{PurchaseRepository(api), ProductRepository(api), AccountRepository(api),
                                           session.auth, session.clock, Purchase::fromJson(created)};
        runTask(controller.load());
        controller.updateQuantity(0, 3);
        controller.setEditReason(QStringLiteral("One more carton"));
        if (!runTask(controller.submit()).value.value_or(std::nullopt))
            error = controller.errorMessage().value_or(QStringLiteral("not saved"));
    }
    QVERIFY2(!error, qPrintable(error.value_or(QString())));

    const Json after = b.get(path + "/" + id.toStdString());
    QCOMPARE(after["items"][0]["quantity"].get<double>(), 3.0);
    QCOMPARE(after["payments"].dump(), created["payments"].dump());
    QCOMPARE(b.get("/accounts/transactions")["total"].get<long long>(), movements);
}

TESSALY_TEST(EditedPaymentsRoutesTest)
