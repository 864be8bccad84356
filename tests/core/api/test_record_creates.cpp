/*
 * Sends each record-making request twice with one idempotency key to a development backend running
 * inside the test, and expects the same answer both times. recordCreates() is the table of
 * requests; each entry wraps a repository call as a coroutine that returns a comparable text.
 * initTestCase() starts the backend and collects its request log in m_log, which the test clears
 * before sending and reads afterwards. A row passes when both answers agree and the log shows two
 * POSTs to the expected path, each with the key header.
 */
#include "core/accounts/account_repository.h"
#include "core/api/resilient_client_io.h"
#include "core/api/shared_network_access.h"
#include "core/billing/billing_repository.h"
#include "core/categories/category_repository.h"
#include "core/customers/customer_repository.h"
#include "core/expenses/expense_repository.h"
#include "core/organization/organization_repository.h"
#include "core/products/product_repository.h"
#include "core/suppliers/supplier_repository.h"
#include "core/tax/tax_repository.h"
#include "core/team/team_repository.h"
#include "dev_backend/dev_backend.h"
#include "support/task_runner.h"
#include "support/test_main.h"

#include <QTest>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

using devbackend::Json;

namespace {

// One request of the app that makes a record: sent with key, it answers a text that names what it
// made (its id, or the balance a movement left).
struct RecordCreate {
    const char *name;
    // Compared as it stands with the path in the backend's request log, so an id in it, such as
    // prd_23, must be the one that send uses.
    std::string path;
    // Called twice per row with the same key, so it builds its input afresh on every call and
    // keeps nothing between calls.
    std::function<QCoro::Task<QString>(ApiClient api, QString key)> send;
};

// Customers and suppliers both yield a Party, so one helper serves the two. The task is taken by
// value, which lets the coroutine's own frame hold it while waiting.
QCoro::Task<QString> idOf(QCoro::Task<Party> task)
{
    co_return (co_await std::move(task)).id;
}

// Must equal the key placed in accessTokens by initTestCase(), since the backend knows the session
// by this text.
const QString token = QStringLiteral("shop");

// Every request the app sends that makes a record but for the documents' own (bills, purchases,
// returns and their conversions, which their own tests cover the same way), and a bill for one.
const std::vector<RecordCreate> &recordCreates()
{
    // Built once, on the first call, and kept for the whole run, so an index handed out by the
    // data function still points to the same entry in the test.
    static const std::vector<RecordCreate> creates = {
        {"customer", "/customers",
         [](ApiClient api, QString key) {
             return idOf(CustomerRepository(api).create(token, PartyInput{QStringLiteral("Meena Stores")}, key));
         }},
        {"supplier", "/suppliers",
         [](ApiClient api, QString key) {
             return idOf(SupplierRepository(api).create(token, PartyInput{QStringLiteral("Konkan Spices")}, key));
         }},
        {"product", "/products",
         [](ApiClient api, QString key) -> QCoro::Task<QString> {
             const ProductInput product = ProductInput::quick(QStringLiteral("MDH Chana Masala"), 60, 75);
             co_return (co_await ProductRepository(api).create(token, product, key)).id;
         }},
        {"unit", "/units",
         [](ApiClient api, QString key) -> QCoro::Task<QString> {
             co_return (co_await ProductRepository(api).createUnit(token, QStringLiteral("dozen"), key)).id;
         }},
        {"stock adjustment", "/products/prd_23/stock/adjustments",
         [](ApiClient api, QString key) -> QCoro::Task<QString> {
             const StockLedgerEntry entry = co_await ProductRepository(api).adjustStock(
                 token, QStringLiteral("prd_23"), 4, QStringLiteral("Counted"), key);
             // An adjustment is compared by the quantity it left, as text, so that it fits the
             // same QString result as the ids.
             co_return QString::number(entry.resultingQty);
         }},
        {"category", "/categories",
         [](ApiClient api, QString key) -> QCoro::Task<QString> {
             co_return (co_await CategoryRepository(api).create(token, QStringLiteral("Namkeen"), std::nullopt, key)).id;
         }},
        {"tax rule", "/tax-rules",
         [](ApiClient api, QString key) -> QCoro::Task<QString> {
             CreateTaxRuleInput rule{.scope = QStringLiteral("CATEGORY"), .categoryId = QStringLiteral("cat_dairy")};
             // The two halves add up to the integrated rate, 2.5 + 2.5 = 5, so the rule is
             // consistent for sales within a state and between states.
             rule.cgstPercent = 2.5;
             rule.sgstPercent = 2.5;
             rule.igstPercent = 5;
             co_return (co_await TaxRepository(api).createRule(token, rule, key)).id;
         }},
        {"tax group", "/tax-groups",
         [](ApiClient api, QString key) -> QCoro::Task<QString> {
             co_return (co_await TaxRepository(api).createGroup(token, QStringLiteral("Cess items"), key)).id;
         }},
        {"expense category", "/expense-categories",
         [](ApiClient api, QString key) -> QCoro::Task<QString> {
             co_return (co_await ExpenseRepository(api).createCategory(token, QStringLiteral("Packing"), key)).id;
         }},
        {"account", "/accounts",
         [](ApiClient api, QString key) -> QCoro::Task<QString> {
             const AccountInput account{QStringLiteral("Petty cash"), QStringLiteral("CASH")};
             co_return (co_await AccountRepository(api).create(token, account, key)).id;
         }},
        {"transfer", "/accounts/transfer",
         [](ApiClient api, QString key) -> QCoro::Task<QString> {
             const AccountTransfer made = co_await AccountRepository(api).transfer(
                 token, QStringLiteral("acc_hdfc"), QStringLiteral("acc_cash"), 100, QString(), key);
             // The balance shows whether money moved again: from 500, the first transfer of 100
             // leaves 600. A replay must answer 600, while a second transfer would leave 700.
             co_return QString::number(made.to.resultingBalance);
         }},
        {"manual account entry", "/accounts/acc_cash/transactions",
         [](ApiClient api, QString key) -> QCoro::Task<QString> {
             const AccountTransaction made = co_await AccountRepository(api).createManualTransaction(
                 token, QStringLiteral("acc_cash"), ManualTransactionType::capitalIn, 50, QString(), key);
             co_return QString::number(made.resultingBalance);
         }},
        {"team invite", "/team/invite",
         [](ApiClient api, QString key) -> QCoro::Task<QString> {
             const TeamAccessInput access{QStringLiteral("SHOP_ASSISTANT")};
             co_return (co_await TeamRepository(api).invite(token, QStringLiteral("helper@shop.in"), std::nullopt,
                                                            access, key))
                 .id;
         }},
        {"access preset", "/team/role-presets",
         [](ApiClient api, QString key) -> QCoro::Task<QString> {
             co_return (co_await TeamRepository(api).saveRolePreset(token, QStringLiteral("Counter"),
                                                                    PermissionMap().copyWith(PermissionModule::Billing, AccessLevel::View), key))
                 .id;
         }},
        {"store", "/organizations",
         [](ApiClient api, QString key) -> QCoro::Task<QString> {
             OrganizationInput store;
             store.name = QStringLiteral("Second Shop");
             co_return (co_await OrganizationRepository(api).create(token, store, key)).id;
         }},
        {"bill", "/bills",
         [](ApiClient api, QString key) -> QCoro::Task<QString> {
             CreateBillInput bill;
             bill.items = {CartLine{.productId = QStringLiteral("prd_23"), .quantity = 1}};
             co_return (co_await BillingRepository(api).create(token, bill, key)).id;
         }},
    };
    return creates;
}

} // namespace

// One backend serves all rows, so records and balances pile up from row to row. Each row therefore
// compares only its own two answers and relies on no absolute balance.
class RecordCreatesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The ids used in the table, such as prd_23, cat_dairy and acc_hdfc, have to come from
        // this demo data, as nothing else here adds them.
        devbackend::DemoStore store = devbackend::DemoStore::withDemoData();
        // Has to be set before the store is moved into the backend. The time lies an hour ahead,
        // well beyond what the run needs.
        store.accessTokens["shop"] = {"usr_1", "org_1", std::chrono::system_clock::now() + std::chrono::hours(1)};
        m_backend = std::make_unique<devbackend::DevBackend>(std::move(store));
        m_backend->setLogger([](const std::string &) {});
        // m_log is shared by this callback and the test function, so both hold m_logMutex while
        // they touch it. Each line is parsed on arrival, as the log writes one JSON object per
        // request.
        m_backend->setRequestLog([this](const std::string &line) {
            const std::lock_guard lock(m_logMutex);
            m_log.push_back(Json::parse(line));
        });
        // Started last, once the store and both callbacks are in place, so that no request goes
        // unrecorded. The number returned becomes the port in the base URL.
        m_baseUrl = QStringLiteral("http://127.0.0.1:") + QString::number(m_backend->start());
    }

    void cleanupTestCase()
    {
        // Cached connections are dropped while the backend still runs, before the next line
        // destroys it.
        sharedNetworkAccessManager().clearConnectionCache();
        // Done here and not left to the destructor: m_backend is declared first, so it would be
        // destroyed after m_log and m_logMutex, which its request callback uses.
        m_backend.reset();
    }

    // A lost reply, retried by the user or sent again by the network layer, is one record: every
    // request that makes one carries its action's key, and the same key answers what the first made.
    void everyRecordMadeCarriesItsActionsKey_data()
    {
        QTest::addColumn<int>("index");
        // A row carries just the position in the table, and the test looks the entry up again. Its
        // name labels the row, so a failure tells which request broke.
        for (std::size_t i = 0; i < recordCreates().size(); ++i)
            QTest::newRow(recordCreates()[i].name) << int(i);
    }

    void everyRecordMadeCarriesItsActionsKey()
    {
        QFETCH(int, index);
        const RecordCreate &create = recordCreates()[std::size_t(index)];
        const ApiClient api(createResilientClient(), m_baseUrl);
        // Each row has its own key, action-0, action-1 and so on. A key shared between rows could
        // bring back the answer to another row's request from the common backend.
        const QString key = QStringLiteral("action-") + QString::number(index);
        {
            // The inner block frees the lock before anything is sent. Held any longer, it would
            // block the request callback, which takes the same mutex, while this thread waits for
            // the reply.
            const std::lock_guard lock(m_logMutex);
            m_log.clear();
        }
        const TaskOutcome<QString> first = runTask(create.send(api, key));
        QVERIFY2(!first.failed(), qPrintable(first.errorText()));
        const TaskOutcome<QString> again = runTask(create.send(api, key));
        QVERIFY2(!again.failed(), qPrintable(again.errorText()));
        // A second record would have an id of its own, so equal texts mean the repeat was answered
        // with the first result.
        QCOMPARE(*again.value, *first.value);

        // No request is awaited from here on, so the lock can be kept to the end of the function.
        const std::lock_guard lock(m_logMutex);
        int sent = 0;
        for (const Json &line : m_log) {
            // Only POSTs make records here; a read that a repository may send along with one is
            // not counted.
            if (line["method"] != "POST")
                continue;
            // Applies to every POST in the log, so a request that also posted to some other path
            // would fail its row.
            QCOMPARE(line["path"].get<std::string>(), create.path);
            // Looks at the presence of the header alone; what the key does is covered by the equal
            // answers above. The whole log line is printed on failure.
            QVERIFY2(line["headers"].contains("Idempotency-Key"), line.dump().c_str());
            ++sent;
        }
        // One POST for each send. Fewer would mean that the repeat never reached the backend, more
        // that the client had sent a request again by itself.
        QCOMPARE(sent, 2);
    }

private:
    std::unique_ptr<devbackend::DevBackend> m_backend;
    QString m_baseUrl;
    std::mutex m_logMutex;
    std::vector<Json> m_log;
};

TESSALY_GUILESS_TEST(RecordCreatesTest)
#include "test_record_creates.moc"
