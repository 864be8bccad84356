#include "purchase_order_screens_test.h"

#include "features/customers/customers_session.h"

#include "core/purchase_orders/purchase_order_entry_controller.h"
#include "core/purchase_orders/purchase_order_list_controller.h"
#include "support/test_main.h"
#include "ui/widgets/busy_button.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/keyboard_search_dropdown.h"
#include "features/purchase_orders/new_purchase_order_screen.h"
#include "features/purchase_orders/purchase_order_card.h"
#include "features/purchase_orders/purchase_orders_screen.h"
#include "features/shared/purchase_cart_form.h"
#include "platform/ui/snack_bar.h"
#include "support/server_gate.h"

#include <httplib.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

const QByteArray ordersManage = R"({"purchases":"MANAGE"})";
const QByteArray ordersViewOnly = R"({"purchases":"VIEW"})";

// A pending order without a reference dated 00:00 on 5 March 2025 in India, and a converted one.
const QByteArray twoOrders =
    R"({"items":[{"id":"po_1","supplierName":"Deccan","purchaseDate":"2025-03-04T18:30:00.000Z",)"
    R"("subtotal":200,"grandTotal":236},)"
    R"({"id":"po_2","supplierName":"Mehta","referenceNumber":"PO-7","purchaseDate":"2025-03-01T05:00:00.000Z",)"
    R"("subtotal":100,"grandTotal":105,"convertedToPurchaseId":"pur_9"}],"total":2})";

struct PurchaseOrderScreensFixture {
    TestServer server;
    ServerGate gate;
    CustomersSession session{server.baseUrl()};

    explicit PurchaseOrderScreensFixture(const QByteArray &rights = ordersManage, const QByteArray &orders = twoOrders, int status = 200)
    {
        serveMember(server, rights);
        server.onJson("GET", "/purchase-orders", status, orders);
        session.signIn(QStringLiteral("tok"), QStringLiteral("org_a"));
        server.clearRequests();
    }

    PurchaseOrdersScreen *showList()
    {
        auto *screen = new PurchaseOrdersScreen(session.store());
        session.show(screen);
        (void)QTest::qWaitFor([screen] { return screen->controller() && !screen->controller()->isLoading(); });
        return screen;
    }

    NewPurchaseOrderScreen *showNewOrder(int width)
    {
        auto *screen = new NewPurchaseOrderScreen(session.store());
        session.show(screen);
        session.window.resize(width, 800);
        (void)QTest::qWaitFor([screen] { return screen->controller() != nullptr; });
        return screen;
    }

    QWidget *top() const { return session.navigator()->topContent(); }

    int count(const QString &method, const QString &path) const
    {
        int n = 0;
        for (const RecordedRequest &r : server.requests())
            n += r.method == method && r.path == path;
        return n;
    }
};

bool showsText(const QWidget *root, const QString &text)
{
    for (const QLabel *label : root->findChildren<QLabel *>()) {
        if (label->text() == text && label->isVisible())
            return true;
    }
    return false;
}

} // namespace

void PurchaseOrderScreensTest::cardsOfferChangesByRightsAndState_data()
{
    QTest::addColumn<QByteArray>("rights");
    QTest::addColumn<bool>("offered");
    QTest::newRow("manage") << ordersManage << true;
    QTest::newRow("view only") << ordersViewOnly << false;
}

void PurchaseOrderScreensTest::cardsOfferChangesByRightsAndState()
{
    QFETCH(QByteArray, rights);
    QFETCH(bool, offered);
    PurchaseOrderScreensFixture f(rights);
    PurchaseOrdersScreen *screen = f.showList();
    QTRY_COMPARE(screen->cards().size(), 2);
    QCOMPARE(screen->newButton() != nullptr, offered);
    QVERIFY(showsText(screen, QStringLiteral("2 purchase order(s)")));

    PurchaseOrderCard *pending = screen->cards().at(0);
    // No reference: the supplier is the title.
    QVERIFY(showsText(pending, QStringLiteral("Deccan")));
    QCOMPARE(pending->subtitle()->text(), QStringLiteral("Deccan · ₹236.00 · 5/3/2025 · Pending"));
    QCOMPARE(pending->convertButton() != nullptr, offered);
    QCOMPARE(pending->deleteButton() != nullptr, offered);

    // A converted order shows the check alone, whatever the rights.
    PurchaseOrderCard *converted = screen->cards().at(1);
    QVERIFY(showsText(converted, QStringLiteral("PO-7")));
    QCOMPARE(converted->subtitle()->text(), QStringLiteral("Mehta · ₹105.00 · 1/3/2025 · Converted to a purchase"));
    QVERIFY(!converted->convertButton() && !converted->deleteButton());
    QVERIFY(converted->findChild<QLabel *>(QStringLiteral("convertedIcon")));
}

void PurchaseOrderScreensTest::aFailedFirstLoadIsNotAnEmptyList()
{
    PurchaseOrderScreensFixture f(ordersManage, R"({"message":"Orders are down."})", 503);
    PurchaseOrdersScreen *screen = f.showList();
    QTRY_VERIFY(screen->errorLabel()->isVisible());
    QCOMPARE(screen->errorLabel()->text(), QStringLiteral("Orders are down."));
    QVERIFY(!screen->emptyState()->isVisible());

    PurchaseOrderScreensFixture none(ordersManage, R"({"items":[],"total":0})");
    PurchaseOrdersScreen *empty = none.showList();
    QTRY_VERIFY(empty->emptyState()->isVisible());
    QVERIFY(showsText(empty, QStringLiteral("No purchase orders yet")));
}

void PurchaseOrderScreensTest::conversionAsksByNameAndLocksItsCard()
{
    PurchaseOrderScreensFixture f;
    f.server.on("POST", "/purchase-orders/po_1/convert", [&f](const httplib::Request &, httplib::Response &res) {
        f.gate.wait();
        res.status = 201;
        res.set_content(R"({"id":"pur_10","supplierName":"Deccan","referenceNumber":"PUR-1065",)"
                        R"("purchaseDate":"2025-03-05T04:00:00.000Z","subtotal":200,"cgstAmount":18,)"
                        R"("sgstAmount":18,"igstAmount":0,"grandTotal":236,"items":[]})",
                        "application/json");
    });
    PurchaseOrdersScreen *screen = f.showList();
    QTRY_COMPARE(screen->cards().size(), 2);
    screen->cards().at(0)->convertButton()->click();
    QTRY_VERIFY(qobject_cast<ConfirmDialog *>(f.top()));
    QVERIFY(showsText(f.top(), QStringLiteral("Convert Deccan to a purchase?")));
    QVERIFY(showsText(f.top(),
                      QStringLiteral("This claims a real reference number and adds stock for every item on this order.")));
    qobject_cast<ConfirmDialog *>(f.top())->confirmButton()->click();
    QTRY_COMPARE(f.gate.waiting(), 1);
    // One click, one action: the card's buttons wait for the reply.
    QTRY_VERIFY(!screen->cards().at(0)->convertButton()->isEnabled());
    QVERIFY(!screen->cards().at(0)->deleteButton()->isEnabled());
    const int loads = f.count(QStringLiteral("GET"), QStringLiteral("/purchase-orders"));
    f.gate.open();
    QTRY_COMPARE(f.count(QStringLiteral("GET"), QStringLiteral("/purchase-orders")), loads + 1);
    QTRY_VERIFY(!screen->controller()->isBusy(QStringLiteral("po_1")));
    QVERIFY(screen->cards().at(0)->convertButton()->isEnabled());
}

void PurchaseOrderScreensTest::aRefusedDeletionShowsTheBackEndsText()
{
    PurchaseOrderScreensFixture f;
    f.server.onJson("DELETE", "/purchase-orders/po_1", 409,
                    R"({"message":"This purchase order has already been converted."})");
    PurchaseOrdersScreen *screen = f.showList();
    QTRY_COMPARE(screen->cards().size(), 2);
    screen->cards().at(0)->deleteButton()->click();
    QTRY_VERIFY(qobject_cast<ConfirmDialog *>(f.top()));
    QVERIFY(showsText(f.top(), QStringLiteral("Delete purchase order?")));
    QVERIFY(showsText(f.top(), QStringLiteral("This will permanently delete \"Deccan\".")));
    qobject_cast<ConfirmDialog *>(f.top())->confirmButton()->click();
    QTRY_COMPARE(f.session.navigator()->snackBar()->text(),
                 QStringLiteral("This purchase order has already been converted."));
    QVERIFY(f.session.navigator()->snackBar()->isVisible());
    QCOMPARE(screen->cards().size(), 2);
    QCOMPARE(f.count(QStringLiteral("GET"), QStringLiteral("/purchase-orders")), 1);
}

void PurchaseOrderScreensTest::newOrderPageStacksBelow840AndOffersNoCreateRow()
{
    PurchaseOrderScreensFixture f;
    f.server.onJson("GET", "/products", 200, R"({"items":[],"total":0})");
    NewPurchaseOrderScreen *wide = f.showNewOrder(900);
    QTRY_VERIFY(wide->form()->isSideBySide());
    f.session.window.resize(880, 800);
    QTRY_VERIFY(!wide->form()->isSideBySide());
    QTRY_VERIFY(wide->form()->rightGroup()->width() > PurchaseCartForm::kRightGroupWidth);

    // A product missing from the catalogue cannot be created here.
    wide->form()->productSearch()->setText(QStringLiteral("bolt"));
    QTRY_VERIFY(wide->controller()->answeredQuery() == QStringLiteral("bolt"));
    QVERIFY(!wide->form()->createRowText());
    QCOMPARE(wide->form()->productDropdown()->rowCount(), 0);
}

void PurchaseOrderScreensTest::savingAnOrderNeedsManageRights()
{
    PurchaseOrderScreensFixture viewer(ordersViewOnly);
    NewPurchaseOrderScreen *page = viewer.showNewOrder(1000);
    QCOMPARE(page->form()->saveButton()->text(), QStringLiteral("Save purchase order"));
    QVERIFY(!page->form()->saveButton()->isEnabled());
    PurchaseOrderScreensFixture member;
    QVERIFY(member.showNewOrder(1000)->form()->saveButton()->isEnabled());
}

TESSALY_TEST(PurchaseOrderScreensTest)
