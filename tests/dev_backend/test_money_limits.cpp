#include "dev_backend/dev_backend.h"
#include "support/reply_json.h"
#include "support/test_main.h"

#include <httplib.h>

#include <QTest>

#include <cstdio>
#include <memory>
#include <mutex>

using devbackend::Json;

using namespace std::chrono_literals;

namespace {

// The demo back-end with the owner's token "shop", read and changed over HTTP.
struct LimitsBackend {
    // Declared before the client, so that on destruction the client goes first, while the server
    // it talks to still exists.
    std::unique_ptr<devbackend::DevBackend> backend;
    std::unique_ptr<httplib::Client> client;

    // The order matters: start() returns the port the client needs, so the back-end must be
    // running before the client is built, and the token must be in the store before the first
    // request.
    LimitsBackend()
    {
        backend = std::make_unique<devbackend::DevBackend>(devbackend::DemoStore::withDemoData());
        // An empty logger, set before the server starts, keeps request logging out of the test
        // output.
        backend->setLogger([](const std::string &) {});
        client = std::make_unique<httplib::Client>("127.0.0.1", backend->start());
        // Paths go out exactly as written, so a caller that adds a query string, as the delete
        // test does, must pass it already encoded.
        client->set_url_encode(false);
        // The server is already running here, so the token is written under the accounts lock,
        // which is held until the constructor returns.
        const std::unique_lock accounts = backend->lockAccounts();
        // The expiry is counted from the back-end's own now(), not the system clock. The
        // organisation must be the org_1 that the helpers below read, or they would look at other
        // books than the requests change.
        backend->store().accessTokens["shop"] = {"usr_1", "org_1", backend->now() + 1h};
    }

    // A method other than PATCH or DELETE goes out as POST. DELETE carries no body, so its body
    // argument is ignored and details such as a reason belong in the path.
    httplib::Result send(const std::string &method, const std::string &path, const Json &body)
    {
        const httplib::Headers headers{{"Authorization", "Bearer shop"}};
        if (method == "PATCH")
            return client->Patch(path.c_str(), headers, body.dump(), "application/json");
        if (method == "DELETE")
            return client->Delete(path.c_str(), headers);
        return client->Post(path.c_str(), headers, body.dump(), "application/json");
    }

    // Every account's balance and every product's stock: what a refused request must leave alone.
    std::vector<double> holdings()
    {
        // One lock covers both loops, so balances and stock come from the same moment. Accounts
        // come first and products after, in store order, which lets two snapshots be compared
        // element by element.
        const std::unique_lock storeLock = backend->lockStore("org_1");
        std::vector<double> held;
        for (const auto &account : backend->store().accountBooks["org_1"].accounts)
            held.push_back(account.balance);
        for (const auto &product : backend->store().catalogs["org_1"].products)
            held.push_back(product.stockQty);
        return held;
    }

    // The id must exist, as the lookup result is dereferenced at once. The name is returned by
    // value and so can be used after the lock is released.
    std::string productName(const std::string &id)
    {
        const std::unique_lock storeLock = backend->lockStore("org_1");
        return backend->store().catalogs["org_1"].product(id)->name;
    }

    // Bills, quotations, proforma invoices and sale orders held.
    std::size_t documentCount()
    {
        // Counting documents catches what holdings() cannot: a quotation stored by mistake would
        // change this number without having to move money or stock.
        const std::unique_lock storeLock = backend->lockStore("org_1");
        return backend->store().billBooks["org_1"].documents.size();
    }

    // Gives the first inactive product in catalog order, or an empty string when there is none;
    // the caller must check for that before building a request.
    std::string inactiveProduct()
    {
        const std::unique_lock storeLock = backend->lockStore("org_1");
        for (const auto &product : backend->store().catalogs["org_1"].products) {
            if (!product.isActive)
                return product.id;
        }
        return {};
    }

    // Returns the stored double unrounded, so a test can send it back as the exact amount that
    // empties the account. The account must exist.
    double balanceOf(const std::string &accountId)
    {
        const std::unique_lock storeLock = backend->lockStore("org_1");
        return backend->store().accountBooks["org_1"].account(accountId)->balance;
    }
};

// A bill line of Parle-G (18 %, prd_23) with extra members.
Json parleLine(double quantity, Json extra = Json::object())
{
    // A braced list of pairs that start with a string becomes a JSON object; one more pair of
    // braces around it, as in the "items" lists below, makes an array holding that object.
    Json line{{"productId", "prd_23"}, {"quantity", quantity}};
    // update() overwrites members that are already there, so extra can replace the quantity or
    // product as well as add overrides.
    line.update(extra);
    return line;
}

// A body as a row of a data table holds it.
QByteArray bodyBytes(const Json &body)
{
    // dump() writes a double with enough digits to read back the same value, so 1e-9 or
    // 1.0000000001 reaches the server unrounded. Infinity would be written as null, which is why
    // the huge inputs stop at 1e308.
    return QByteArray::fromStdString(body.dump());
}

// The extra members are merged beside "items", not into the lines. That is where payments, notes,
// customerId and an edit's reason go.
QByteArray billOf(Json items, Json extra = Json::object())
{
    Json bill{{"items", std::move(items)}, {"taxMode", "WITH_GST"}};
    bill.update(extra);
    return bodyBytes(bill);
}

// The quantity and rate are within their limits, so only the three tax heads can be the cause of a
// refusal.
Json purchaseLine(double cgst, double sgst, double igst)
{
    return Json{{"productId", "prd_23"}, {"quantity", 1},        {"purchaseRate", 200.01},
                {"cgstPercent", cgst},   {"sgstPercent", sgst}, {"igstPercent", igst}};
}

// Writes no digit grouping, so 1234.5 becomes ₹1234.50, unlike the bounds in the messages, which
// are grouped the Indian way. The cash messages are expected in this plain form.
std::string rupees(double value)
{
    char text[48];
    std::snprintf(text, sizeof text, "₹%.2f", value);
    return text;
}

} // namespace

// Qt Test runs a private slot as a test, and one with a matching "_data" slot once for each row of
// its table. Renaming one of a pair without the other breaks the link.
class MoneyLimitsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each refusal names its field (or line), and leaves every balance and stock as it was.
    // "LINE" in a message stands for "Line 1 (Parle-G 800g)", "CASH" for the cash account's balance.
    void refusedInputs_data()
    {
        // The column names and types must match the QFETCH lines of refusedInputs(), and a row's
        // values are streamed in this column order.
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");

        // 1e308 is still a finite double, so it parses as an ordinary number, but multiplied by a
        // price of 2 or more it would overflow to infinity. It has to be refused on its own,
        // before it is multiplied.
        const QByteArray hugeQuantity = billOf(Json::array({parleLine(1e308)}));
        QTest::newRow("quantity beyond 10^6") << "POST" << "/bills" << hugeQuantity
                                              << "LINE: Quantity must be at most 10,00,000.";
        QTest::newRow("quantity below a gram") << "POST" << "/bills/preview" << billOf(Json::array({parleLine(1e-4)}))
                                               << "LINE: Quantity can have at most 3 decimals.";
        // Rounded to its places first, then judged: nothing that rounds to zero or drops a digit is kept.
        QTest::newRow("quantity of 1e-9") << "POST" << "/bills" << billOf(Json::array({parleLine(1e-9)}))
                                          << "LINE: Quantity can have at most 3 decimals.";
        // The excess over 1 is 1e-10, far more than the rounding error of a double near 1 (about
        // 2e-16), so it counts as a real extra digit and must not be forgiven as noise.
        QTest::newRow("quantity of 1.0000000001")
            << "POST" << "/bills" << billOf(Json::array({parleLine(1.0000000001)}))
            << "LINE: Quantity can have at most 3 decimals.";
        QTest::newRow("quotation quantity of 1e-9") << "POST" << "/quotations" << billOf(Json::array({parleLine(1e-9)}))
                                                    << "LINE: Quantity can have at most 3 decimals.";
        QTest::newRow("challan quantity of 1e-9")
            << "POST" << "/delivery-challans" << bodyBytes(Json{{"customerId", "cus_1"}, {"items", {parleLine(1e-9)}}})
            << "LINE: Quantity can have at most 3 decimals.";
        QTest::newRow("bill payment of 1e-9")
            << "POST" << "/bills"
            << billOf(Json::array({parleLine(1)}), {{"payments", {{{"accountId", "acc_hdfc"}, {"amount", 1e-9}}}}})
            << "Payment amount can have at most 2 decimals.";
        QTest::newRow("payment in of 1e-9")
            << "POST" << "/payments-in" << bodyBytes(Json{{"accountId", "acc_hdfc"}, {"customerId", "cus_1"}, {"amount", 1e-9}})
            << "Amount can have at most 2 decimals.";
        QTest::newRow("purchase quantity of 1e-9")
            << "POST" << "/purchases/preview"
            << bodyBytes(Json{{"items", {{{"productId", "prd_23"}, {"quantity", 1e-9}, {"purchaseRate", 10}, {"cgstPercent", 0},
                                          {"sgstPercent", 0}, {"igstPercent", 0}}}}})
            << "LINE: Quantity can have at most 3 decimals.";
        // Values worked out of the limits must stay exact in paise too.
        QTest::newRow("line of 10,00,000 × 99,99,99,999.99")
            << "POST" << "/bills" << billOf(Json::array({parleLine(1e6, {{"unitPriceOverride", 999999999.99}})}))
            << "LINE: Line value must be at most 1,00,00,00,000.00.";
        // The line is one paisa under its own bound and passes; the 18 % tax on top brings the
        // total to about 1,18,00,00,000, so the total needs a check of its own.
        QTest::newRow("bill total past the bound")
            << "POST" << "/bills/preview" << billOf(Json::array({parleLine(1, {{"unitPriceOverride", 999999999.99}})}))
            << "Total must be at most 1,00,00,00,000.00.";
        // Each line of 60 crore is within the line bound, but together they make 120 crore against
        // a bound of 100 crore. Checking lines alone would let this through.
        QTest::newRow("quotation subtotal past the bound")
            << "POST" << "/quotations"
            << billOf(Json::array({parleLine(1, {{"unitPriceOverride", 6e8}}), parleLine(1, {{"unitPriceOverride", 6e8}})}))
            << "Subtotal must be at most 1,00,00,00,000.00.";
        // Quantity 1000 and rate 2e6 are each allowed, yet their product is 2e9, twice the bound.
        QTest::newRow("purchase line past the bound")
            << "POST" << "/purchases/preview"
            << bodyBytes(Json{{"items", {{{"productId", "prd_23"}, {"quantity", 1000}, {"purchaseRate", 2e6}, {"cgstPercent", 0},
                                          {"sgstPercent", 0}, {"igstPercent", 0}}}}})
            << "LINE: Line value must be at most 1,00,00,00,000.00.";
        QTest::newRow("product stock of 1e15")
            << "POST" << "/products" << bodyBytes(Json{{"name", "Stone"}, {"purchasePrice", 10}, {"sellingPrice", 12}, {"stockQty", 1e15}})
            << "Stock must be at most 10,00,000.";
        QTest::newRow("product price of 1e12")
            << "POST" << "/products" << bodyBytes(Json{{"name", "Stone"}, {"purchasePrice", 1e12}, {"sellingPrice", 12}})
            << "Purchase price must be at most 1,00,00,00,000.00.";
        // At the purchase price the stock is worth 10 × 10^6 = 10^7, well inside the bound; at the
        // selling price it is 10^4 × 10^6 = 10^10. The row therefore holds only if the selling
        // price is taken into account.
        QTest::newRow("product stock worth past the bound")
            << "POST" << "/products" << bodyBytes(Json{{"name", "Stone"}, {"purchasePrice", 10}, {"sellingPrice", 1e4}, {"stockQty", 1e6}})
            << "Stock value must be at most 1,00,00,00,000.00.";
        QTest::newRow("stock adjustment of 1e-9")
            << "POST" << "/products/prd_23/stock/adjustments" << bodyBytes(Json{{"change", 1e-9}, {"note", "Count"}})
            << "Change can have at most 3 decimals.";
        QTest::newRow("price beyond 10^9")
            << "POST" << "/bills" << billOf(Json::array({parleLine(1, {{"unitPriceOverride", 1e308}})}))
            << "LINE: Price must be at most 1,00,00,00,000.00.";
        // Refused rather than rounded, so the sender learns that the price would not be kept as
        // typed.
        QTest::newRow("price below the paisa")
            << "POST" << "/bills/preview" << billOf(Json::array({parleLine(1, {{"unitPriceOverride", 10.005}})}))
            << "LINE: Price can have at most 2 decimals.";
        QTest::newRow("CGST and SGST unequal")
            << "POST" << "/bills"
            << billOf(Json::array({parleLine(1, {{"cgstPercentOverride", 9}, {"sgstPercentOverride", 5}})}))
            << "LINE: CGST and SGST must be equal.";
        // Only IGST is overridden, so the product's own CGST and SGST still apply and all three
        // heads are charged. The "IGST alone" row in withinLimits_data() sets the other two to
        // zero and is accepted.
        QTest::newRow("IGST with CGST and SGST")
            << "POST" << "/bills/preview" << billOf(Json::array({parleLine(1, {{"igstPercentOverride", 18}})}))
            << "LINE: charge either CGST and SGST or IGST, not both.";
        QTest::newRow("IGST of 500 %")
            << "POST" << "/bills"
            << billOf(Json::array({parleLine(1, {{"igstPercentOverride", 500}})}), {{"customerId", "cus_5"}})
            << "LINE: tax rates and cess must be from 0 to 100.";
        QTest::newRow("cess above 100 %")
            << "POST" << "/bills" << billOf(Json::array({parleLine(1, {{"cessPercentOverride", 100.5}})}))
            << "LINE: tax rates and cess must be from 0 to 100.";
        // One line past the bound of 500. The lines are valid in themselves, and the message names
        // the document instead of a line.
        Json manyLines = Json::array();
        for (int i = 0; i < 501; ++i)
            manyLines.push_back(parleLine(1));
        QTest::newRow("501 lines") << "POST" << "/bills" << billOf(manyLines)
                                   << "A document can have at most 500 lines.";
        QTest::newRow("payment below the paisa")
            << "POST" << "/bills"
            << billOf(Json::array({parleLine(1)}), {{"payments", {{{"accountId", "acc_hdfc"}, {"amount", 0.001}}}}})
            << "Payment amount can have at most 2 decimals.";
        // The text is plain ASCII, so its bytes and characters are equal in number and the row
        // does not depend on which of them is counted.
        QTest::newRow("notes of 1001 characters")
            << "POST" << "/bills" << billOf(Json::array({parleLine(1)}), {{"notes", std::string(1001, 'n')}})
            << "Notes can be at most 1000 characters.";
        // A zero head counts as unequal too: CGST cannot be charged with SGST left at nothing.
        QTest::newRow("quotation with unequal heads")
            << "POST" << "/quotations"
            << billOf(Json::array({parleLine(1, {{"cgstPercentOverride", 9}, {"sgstPercentOverride", 0}})}))
            << "LINE: CGST and SGST must be equal.";
        QTest::newRow("purchase with all three heads")
            << "POST" << "/purchases/preview" << bodyBytes(Json{{"items", {purchaseLine(9, 9, 18)}}})
            << "LINE: charge either CGST and SGST or IGST, not both.";
        // With quantity 1 the line value is past its bound as well, but the message expected is
        // the one for the rate, so the rate must be judged before the line is worked out.
        QTest::newRow("purchase rate beyond 10^9")
            << "POST" << "/purchases"
            << bodyBytes(Json{{"supplierName", "Mehta"},
                    {"purchaseDate", "2026-01-05T10:00:00.000Z"},
                    {"items", {{{"productId", "prd_23"}, {"quantity", 1}, {"purchaseRate", 2e9}, {"cgstPercent", 0},
                                {"sgstPercent", 0}, {"igstPercent", 0}}}}})
            << "LINE: Rate must be at most 1,00,00,00,000.00.";
        // 0.004 would round to 0.00; accepting it would record a transfer that moves nothing.
        QTest::newRow("transfer below the paisa")
            << "POST" << "/accounts/transfer"
            << bodyBytes(Json{{"fromAccountId", "acc_hdfc"}, {"toAccountId", "acc_sbi"}, {"amount", 0.004}})
            << "Amount can have at most 2 decimals.";
        QTest::newRow("capital of 1e308") << "POST" << "/accounts/acc_hdfc/transactions"
                                          << bodyBytes(Json{{"type", "CAPITAL_IN"}, {"amount", 1e308}})
                                          << "Amount must be at most 1,00,00,00,000.00.";
        QTest::newRow("expense of 1e308")
            << "POST" << "/expenses"
            << bodyBytes(Json{{"accountId", "acc_hdfc"}, {"amount", 1e308}, {"expenseDate", "2026-01-05T10:00:00.000Z"}})
            << "Amount must be at most 1,00,00,00,000.00.";
        QTest::newRow("payment in below the paisa")
            << "POST" << "/payments-in" << bodyBytes(Json{{"accountId", "acc_hdfc"}, {"customerId", "cus_1"}, {"amount", 0.001}})
            << "Amount can have at most 2 decimals.";
        QTest::newRow("account name of 201 characters")
            << "POST" << "/accounts" << bodyBytes(Json{{"name", std::string(201, 'a')}, {"type", "CASH"}})
            << "Account name can be at most 200 characters.";

        // Cash in hand cannot go below zero.
        QTest::newRow("transfer out of cash beyond it")
            << "POST" << "/accounts/transfer"
            << bodyBytes(Json{{"fromAccountId", "acc_cash"}, {"toAccountId", "acc_hdfc"}, {"amount", 999999}})
            << "Not enough cash in Cash: CASH available.";
        // 999999 is a whole amount far below the 10^9 bound, so the amount checks pass and the
        // balance decides. These rows need the demo cash balance to stay below it.
        QTest::newRow("withdrawal from cash beyond it") << "POST" << "/accounts/acc_cash/transactions"
                                                        << bodyBytes(Json{{"type", "WITHDRAWAL"}, {"amount", 999999}})
                                                        << "Not enough cash in Cash: CASH available.";
        QTest::newRow("expense out of cash beyond it")
            << "POST" << "/expenses"
            << bodyBytes(Json{{"accountId", "acc_cash"}, {"amount", 999999}, {"expenseDate", "2026-01-05T10:00:00.000Z"}})
            << "Not enough cash in Cash: CASH available.";
        QTest::newRow("payment out of cash beyond it")
            << "POST" << "/payments-out" << bodyBytes(Json{{"accountId", "acc_cash"}, {"partyName", "Mehta"}, {"amount", 999999}})
            << "Not enough cash in Cash: CASH available.";
        // The payments add up to exactly the purchase's worth, 1000 × 999 = 999000, so they are
        // not too large for it. Both draw on the same cash account, and the message must quote the
        // balance as it was before either was taken.
        QTest::newRow("purchase paid in cash beyond it")
            << "POST" << "/purchases"
            << bodyBytes(Json{{"supplierName", "Mehta"},
                    {"purchaseDate", "2026-01-05T10:00:00.000Z"},
                    {"items", {{{"productId", "prd_23"}, {"quantity", 1000}, {"purchaseRate", 999}, {"cgstPercent", 0},
                                {"sgstPercent", 0}, {"igstPercent", 0}}}},
                    {"payments", {{{"accountId", "acc_cash"}, {"amount", 500000}},
                                  {{"accountId", "acc_cash"}, {"amount", 499000}}}}})
            << "Not enough cash in Cash: CASH available.";
    }

    void refusedInputs()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        LimitsBackend b;
        // Taken before the request; the comparison at the end of the test relies on it.
        const std::vector<double> before = b.holdings();
        std::string expected = message.toStdString();
        if (const auto at = expected.find("LINE"); at != std::string::npos)
            expected.replace(at, 4, "Line 1 (" + b.productName("prd_23") + ")");
        // In "Not enough cash in Cash: CASH available." only the capitals match. The balance is
        // read before sending, since the message quotes what was available at that point.
        if (const auto at = expected.find("CASH"); at != std::string::npos)
            expected.replace(at, 4, rupees(b.balanceOf("acc_cash")));

        const auto res = b.send(method.toStdString(), path.toStdString(), Json::parse(body.toStdString()));
        // A failed QCOMPARE returns from the test function, so the message is compared only once
        // the status is right.
        QCOMPARE(res->status, 422);
        QCOMPARE(QString::fromStdString(replyMessage(res)), QString::fromStdString(expected));
        // Exact equality of doubles is meant: values that nothing touched are identical to the
        // last bit.
        QVERIFY(b.holdings() == before);
    }

    // The limits themselves are allowed, and an overdraft is a bank account's to run.
    void withinLimits_data()
    {
        // There is no method or message column, because withinLimits() sends POST for its rows and
        // checks the status alone.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        // The decimal limits apply to what is typed, not to the result: 0.125 × 35.01 = 4.37625 is
        // not a whole number of paise, and the line is still accepted.
        QTest::newRow("three decimals of quantity, two of price")
            << "/bills/preview" << billOf(Json::array({parleLine(0.125, {{"unitPriceOverride", 35.01}})}));
        QTest::newRow("IGST alone") << "/bills/preview"
                                    << billOf(Json::array({parleLine(1, {{"cgstPercentOverride", 0},
                                                                         {"sgstPercentOverride", 0},
                                                                         {"igstPercentOverride", 18}})}));
        // 1000 × 10^6 is exactly 10^9, so the bound itself is allowed. The tax heads are set to
        // zero because 18 % on top would push the total past the same bound.
        QTest::newRow("a line worth the bound exactly")
            << "/bills/preview"
            << billOf(Json::array({parleLine(1000, {{"unitPriceOverride", 1e6}, {"cgstPercentOverride", 0}, {"sgstPercentOverride", 0}})}));
        QTest::newRow("a purchase worth the bound exactly")
            << "/purchases/preview"
            << bodyBytes(Json{{"items", {{{"productId", "prd_23"}, {"quantity", 1000}, {"purchaseRate", 1e6}, {"cgstPercent", 0},
                                          {"sgstPercent", 0}, {"igstPercent", 0}}}}});
        // Stock is at its own limit of 10^6 and both prices are 10^3, so the stock is worth
        // exactly 10^9 whichever price is used.
        QTest::newRow("a product whose stock is worth the bound")
            << "/products" << bodyBytes(Json{{"name", "Stone"}, {"purchasePrice", 1e3}, {"sellingPrice", 1e3}, {"stockQty", 1e6}});
        // 10^9 is the largest amount allowed, and it must be more than acc_sbi holds in the demo
        // data for the row to show an overdraft.
        QTest::newRow("a bank account overdrawn")
            << "/accounts/transfer" << bodyBytes(Json{{"fromAccountId", "acc_sbi"}, {"toAccountId", "acc_cash"}, {"amount", 1e9}});
    }

    void withinLimits()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        LimitsBackend b;
        const auto res = b.send("POST", path.toStdString(), Json::parse(body.toStdString()));
        // The rows mix previews with requests that create something, so both success codes are
        // accepted. On failure the reply body is printed, which shows the refusal.
        QVERIFY2(res->status == 200 || res->status == 201, res->body.c_str());
    }

    // The whole cash balance may go, down to zero and no further.
    void cashToZero()
    {
        LimitsBackend b;
        const double cash = b.balanceOf("acc_cash");
        // With an empty cash account the transfer below would be for zero and would prove nothing
        // about draining it.
        QVERIFY(cash > 0);
        const Json all{{"fromAccountId", "acc_cash"}, {"toAccountId", "acc_hdfc"}, {"amount", cash}};
        QCOMPARE(b.send("POST", "/accounts/transfer", all)->status, 201);
        // QCOMPARE allows doubles a small relative difference, but against 0.0 that leaves no
        // room, so a leftover fraction of a paisa fails here.
        QCOMPARE(b.balanceOf("acc_cash"), 0.0);
        // One paisa is the smallest amount the two-decimal rule allows, so only the empty cash
        // account can be the reason for refusing it.
        const auto more = b.send("POST", "/accounts/transfer", Json{{"fromAccountId", "acc_cash"},
                                                                    {"toAccountId", "acc_hdfc"},
                                                                    {"amount", 0.01}});
        QCOMPARE(more->status, 422);
        QCOMPARE(replyMessage(more), std::string("Not enough cash in Cash: ₹0.00 available."));
    }

    // A product taken off sale stays on the bills that have it but is not added to a new one, nor
    // to a quotation-type document, whose conversion into a bill would be refused later.
    void inactiveProductsAreNotBilled_data()
    {
        // The document column holds the words with their article, since they are put into the
        // expected message as they stand.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("document");
        QTest::newRow("bill") << "/bills" << "a bill";
        QTest::newRow("bill preview") << "/bills/preview" << "a bill";
        QTest::newRow("quotation") << "/quotations" << "a quotation";
        QTest::newRow("proforma invoice") << "/proforma-invoices" << "a proforma invoice";
        QTest::newRow("sale order") << "/sale-orders" << "a sale order";
    }

    void inactiveProductsAreNotBilled()
    {
        QFETCH(QString, path);
        QFETCH(QString, document);
        LimitsBackend b;
        const std::string inactive = b.inactiveProduct();
        // Without an inactive product in the demo data the id would be empty, and the request
        // would test something else.
        QVERIFY(!inactive.empty());
        // The product comes second, after one still sold, so the refusal names its line.
        const Json body{{"items", {{{"productId", "prd_23"}, {"quantity", 1}}, {{"productId", inactive}, {"quantity", 1}}}},
                        {"taxMode", "WITH_GST"}};
        // Quotation-type documents need not move money or stock, so the number of documents held
        // is what shows that nothing was stored.
        const std::size_t documents = b.documentCount();
        const auto res = b.send("POST", path.toStdString(), body);
        QCOMPARE(res->status, 422);
        // The two-argument arg() fills %1 and %2 in one pass, so a product name containing a
        // percent sign and a digit is not taken for a placeholder.
        QCOMPARE(QString::fromStdString(replyMessage(res)),
                 QStringLiteral("Line 2 (%1): this product is inactive and cannot be added to %2.")
                     .arg(QString::fromStdString(b.productName(inactive)), document));
        QCOMPARE(b.documentCount(), documents);
    }

    // Goods that came back cannot be put back in stock a second time by deleting or editing their bill.
    void billWithReturnsStaysAsBilled()
    {
        // With 3 billed and 1 returned, 2 are still out. Deleting the bill by putting back its 3
        // would leave the stock one too high, so the bill is frozen once it has a return.
        LimitsBackend b;
        const auto made = b.send("POST", "/bills", Json::parse(billOf(Json::array({parleLine(3)})).toStdString()));
        QCOMPARE(made->status, 201);
        const Json bill = parsed(made);
        // A return points at the bill's own line id, not the product id. Both ids are made by the
        // server, so they are read from its reply.
        const Json returned{{"billId", bill["id"]},
                            {"items", {{{"billItemId", bill["items"][0]["id"]}, {"quantity", 1}}}},
                            {"reason", "Torn"},
                            {"refundMethod", "ACCOUNT"},
                            {"accountId", "acc_hdfc"}};
        QCOMPARE(b.send("POST", "/returns", returned)->status, 201);
        // Taken after the return, so it already includes the item put back and the refund; only
        // the two refused requests below lie between it and the final check.
        const std::vector<double> before = b.holdings();
        const std::string path = "/bills/" + bill["id"].get<std::string>();

        const auto deleted = b.send("DELETE", path + "?reason=Wrong", Json());
        QCOMPARE(deleted->status, 422);
        QCOMPARE(replyMessage(deleted), std::string("This bill has returns; delete its returns first."));
        // The edit sends the same line again, so it is refused for the returns alone and not for
        // what it changes. It also relies on the refused delete having left the bill in place.
        const auto edited =
            b.send("PATCH", path, Json::parse(billOf(Json::array({parleLine(3)}), {{"reason", "Typo"}}).toStdString()));
        QCOMPARE(edited->status, 422);
        QCOMPARE(replyMessage(edited), std::string("This bill has returns and can no longer be edited."));
        QVERIFY(b.holdings() == before);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the code moc generates for it has to be
// included here, after the definition it refers to.
TESSALY_GUILESS_TEST(MoneyLimitsTest)
#include "test_money_limits.moc"
