// The bill form with a 200-line cart: building the form of a tab (the billing tabs rebuild it on
// every switch; budget 150 ms) and one keystroke in a row's quantity field, which must touch only
// that row and the totals (budget 16 ms of UI-thread time). The controller is restored from a
// 200-line draft against a local test server. Run with QT_QPA_PLATFORM=offscreen.

#include "core/api/api_client.h"
#include "core/api/resilient_client_io.h"
#include "core/auth/auth_controller.h"
#include "core/billing/billing_controller.h"
#include "ui/widgets/lazy_row_list.h"
#include "ui/widgets/synced_text_field.h"
#include "features/billing/billing_form_body.h"
#include "features/shared/cart_row.h"
#include "support/fake_billing_backend.h"
#include "support/in_memory_preferences_store.h"
#include "support/in_memory_secure_store.h"
#include "support/manual_clock.h"
#include "support/task_runner.h"
#include "support/test_server.h"
#include "support/test_store_session.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {

constexpr int lineCount = 200;

// A signed-in member whose billing tab holds a draft of lineCount lines, loaded into a controller,
// and the store session the form is built on.
struct Cart {
    TestServer server;
    FakeBillingBackend backend{server};
    InMemorySecureStore secrets;
    InMemoryPreferencesStore preferences;
    ManualClock clock{QDateTime(QDate(2025, 3, 4), QTime(18, 40), Qt::UTC)};
    AuthController auth{AuthRepository(ApiClient(createResilientClient(), server.baseUrl())), secrets};
    std::unique_ptr<BillingController> controller;
    TestStoreSession doubles{auth, clock, server.baseUrl()};

    Cart()
    {
        server.onJson("GET", "/auth/me", 200, R"({"id":"usr_1","email":"a@shop.in"})");
        secrets.values[AuthController::accessTokenKey] = QStringLiteral("tok");
        secrets.values[AuthController::refreshTokenKey] = QStringLiteral("refresh");
        runTask(auth.bootstrap());
        Json lines = Json::array();
        for (int i = 0; i < lineCount; ++i) {
            lines.push_back(Json{{"productId", "prd_" + std::to_string(i)},
                                 {"productName", "Product " + std::to_string(i)},
                                 {"unitPrice", 10 + i},
                                 {"unitLabel", ""},
                                 {"quantity", 1 + i % 4}});
        }
        preferences.values[QStringLiteral("billing.draft.usr_1.org_1.tab_1")] =
            QString::fromStdString(Json{{"items", lines}, {"taxMode", "WITH_GST"}}.dump());
        const auto api = [this] { return ApiClient(createResilientClient(), server.baseUrl()); };
        controller = std::make_unique<BillingController>(
            BillingRepository(api()), ProductRepository(api()), CustomerRepository(api()), AccountRepository(api()),
            BillingControllerServices{auth, preferences, clock, QStringLiteral("org_1")}, std::nullopt,
            QStringLiteral("tab_1"));
        runTask(controller->load());
        (void)QTest::qWaitFor([this] { return !controller->isPreviewLoading(); });
        if (controller->items().size() != lineCount)
            qFatal("The cart did not load: %s", qPrintable(controller->error().value_or(QString())));
    }
};

void buildFormOf200Lines(benchmark::State &state)
{
    Cart cart;
    {
        // Fonts, icons and the window's first show are the application's start-up cost, paid
        // before any bill is opened.
        BillingFormBody warmUp(cart.doubles.session, *cart.controller);
        warmUp.show();
        QCoreApplication::processEvents();
    }
    for (auto _ : state) {
        BillingFormBody form(cart.doubles.session, *cart.controller);
        form.resize(1200, 900);
        form.show();
        QCoreApplication::processEvents();
        state.counters["rowsBuilt"] = form.cartRows()->builtCount();
    }
}

void keystrokeIn200LineCart(benchmark::State &state)
{
    Cart cart;
    BillingFormBody form(cart.doubles.session, *cart.controller);
    form.resize(1200, 900);
    form.show();
    QCoreApplication::processEvents();
    QLineEdit *quantity = form.cartRows()->rowAs<CartRow>(lineCount / 2)->field(CartRow::Quantity)->lineEdit();
    quantity->setFocus();
    int typed = 0;
    for (auto _ : state) {
        // One key, and the layout and paint work it leaves for the event loop.
        QTest::keyClick(quantity, typed++ % 2 == 0 ? Qt::Key_5 : Qt::Key_Backspace);
        QCoreApplication::processEvents();
    }
}

} // namespace

BENCHMARK(buildFormOf200Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(keystrokeIn200LineCart)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
