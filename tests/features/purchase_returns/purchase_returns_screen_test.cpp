/*
 * Checks the purchase returns list against canned server replies: what the cards say, how much of
 * the page the list covers, the failed and empty states, and the way to the purchase behind a
 * card. The fixture's open() registers the reply, pushes the screen and waits until its controller
 * has stopped loading, so tests can read the list's model straight away. The page-size test builds
 * its screens itself, because it measures the sale returns list by the same bounds.
 */
#include "purchase_returns_screen_test.h"

#include "purchase_return_session.h"

#include "features/shared/document_card_delegate.h"
#include "features/purchase_returns/purchase_returns_screen.h"
#include "features/returns/sale_returns_screen.h"
#include "features/purchases/purchase_detail_screen.h"
#include "platform/ui/navigator.h"
#include "support/test_main.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>

namespace {

struct PurchaseReturnsScreenFixture : PurchaseReturnSession {
    using PurchaseReturnSession::PurchaseReturnSession;

    // The reply is registered first, so it is in place whenever the screen asks for it. The result
    // of the wait is dropped: a load that does not end in time shows up in the caller's own
    // checks.
    PurchaseReturnsScreen *open(int status, const QByteArray &reply)
    {
        server.onJson("GET", "/purchase-returns", status, reply);
        auto *screen = new PurchaseReturnsScreen(session.store());
        (void)pushPage(home, screen);
        (void)QTest::qWaitFor([screen] { return screen->controller() && !screen->controller()->isLoading(); });
        return screen;
    }

    // Reads the rows through the view's model, so card texts can be compared without painting
    // anything.
    static const QAbstractItemModel *cards(const PurchaseReturnsScreen *screen)
    {
        return screen->findChild<QListView *>(QStringLiteral("returnList"))->model();
    }

    // isVisible() is true only if the widget's parents are visible too, so a label on a hidden
    // page counts as not shown.
    static bool shown(const PurchaseReturnsScreen *screen, const char *name)
    {
        return screen->findChild<QWidget *>(QString::fromLatin1(name))->isVisible();
    }
};

// The first return has a reference and a debit note and the second has neither, so two rows cover
// both wordings of a card.
const QByteArray twoReturns = "[" + purchaseReturnReply("pr2", "PB-104", "DEBIT_NOTE", 236, "DN-7") + "," +
                              purchaseReturnReply("pr1", nullptr, "ACCOUNT", 118) + "]";

} // namespace

// Both rights run through the same checks, so the list has to read alike for a manager and a
// viewer.
void PurchaseReturnsScreenTest::cardsSayWhatWentBack_data()
{
    QTest::addColumn<QByteArray>("rights");
    QTest::newRow("manager") << purchaseManageRights;
    QTest::newRow("viewer") << purchaseViewRights;
}

void PurchaseReturnsScreenTest::cardsSayWhatWentBack()
{
    QFETCH(QByteArray, rights);
    PurchaseReturnsScreenFixture f(rights);
    PurchaseReturnsScreen *screen = f.open(200, twoReturns);
    const QAbstractItemModel *cards = PurchaseReturnsScreenFixture::cards(screen);
    QCOMPARE(cards->rowCount(), 2);
    QCOMPARE(cards->index(0, 0).data().toString(), QStringLiteral("Ref PB-104"));
    // A purchase without a reference reads as it does everywhere: never its supplier's name.
    QCOMPARE(cards->index(1, 0).data().toString(), QStringLiteral("Ref —"));
    // 04:00 on 4 March in Los Angeles is already 5 March in India.
    QCOMPARE(cards->index(0, 0).data(DocumentCardDelegate::SubtitleRole).toString(),
             QStringLiteral("DN-7 · Deccan Wholesale · Damaged · 5/3/2025"));
    QCOMPARE(cards->index(0, 0).data(DocumentCardDelegate::TrailingRole).toString(), QStringLiteral("₹236.00"));
    QCOMPARE(cards->index(0, 0).data(DocumentCardDelegate::TrailingDetailRole).toString(),
             QStringLiteral("Debit note issued"));
    QCOMPARE(cards->index(1, 0).data(DocumentCardDelegate::TrailingDetailRole).toString(),
             QStringLiteral("Refunded from account"));
    // isHidden() looks at the label's own state, not at whether a parent happens to be hidden.
    QVERIFY(screen->findChild<QLabel *>(QStringLiteral("returnsError"))->isHidden());
    // Returns are recorded from a purchase's page: the list offers no action to anyone.
    QVERIFY(screen->findChildren<QPushButton *>().isEmpty());
}

// At 1280×800 both returns lists take the page's width and run to its foot like every other
// list, not a box in its middle.
void PurchaseReturnsScreenTest::returnsListsFillTheirPage_data()
{
    QTest::addColumn<bool>("sales");
    QTest::newRow("purchase returns") << false;
    QTest::newRow("sale returns") << true;
}

void PurchaseReturnsScreenTest::returnsListsFillTheirPage()
{
    QFETCH(bool, sales);
    // One member gets both rights, because the two data rows open different lists.
    PurchaseReturnsScreenFixture f(R"({"purchases":"MANAGE","billing":"MANAGE"})");
    f.session.window.resize(1280, 800);
    f.server.onJson("GET", "/purchase-returns", 200, twoReturns);
    f.server.onJson("GET", "/returns", 200,
                    R"([{"id":"r1","billId":"b1","invoiceNumber":"INV-1","reason":"Torn","refundMethod":"ACCOUNT",)"
                    R"("accountId":"acc_1","totalRefundAmount":126,"createdAt":"2025-03-05T08:35:00.000Z","items":[]}])");
    // The casts give both branches one type: pointers to two different screen classes do not
    // convert to each other.
    QWidget *screen = sales ? static_cast<QWidget *>(new SaleReturnsScreen(f.session.store()))
                            : static_cast<QWidget *>(new PurchaseReturnsScreen(f.session.store()));
    (void)pushPage(f.home, screen);
    auto *list = screen->findChild<QListView *>(QStringLiteral("returnList"));
    // One sale return and two purchase returns are served, so the row count shows that the
    // expected list has arrived before it is measured.
    QTRY_VERIFY(list->isVisible() && list->model()->rowCount() == (sales ? 1 : 2));
    QTRY_COMPARE(screen->window()->size(), QSize(1280, 800));
    // A lambda, because the checks below poll it until the layout has settled. Mapping into the
    // screen's coordinates makes the result independent of how deeply the list is nested. The
    // width may fall short of the screen's by up to 96 pixels.
    const auto inScreen = [list, screen] { return QRect(list->mapTo(screen, QPoint(0, 0)), list->size()); };
    // The layout settles after the window's resize.
    QTRY_VERIFY2(inScreen().width() >= screen->width() - 96,
                 qPrintable(QStringLiteral("%1 wide in %2").arg(inScreen().width()).arg(screen->width())));
    // Up to 48 pixels may stay free below the list: on a screen 700 pixels high, its bottom edge
    // has to be at 652 or lower.
    QTRY_VERIFY2(inScreen().bottom() >= screen->height() - 48,
                 qPrintable(QStringLiteral("ends at %1 of %2").arg(inScreen().bottom()).arg(screen->height())));
}

void PurchaseReturnsScreenTest::failedLoadIsNotAnEmptyList()
{
    PurchaseReturnsScreenFixture f;
    PurchaseReturnsScreen *screen = f.open(500, R"({"message":"Returns are resting."})");
    QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("returnsError"))->text(), QStringLiteral("Returns are resting."));
    // The three states are checked together, because an error beside the empty text would also
    // tell the user that there are no returns.
    QVERIFY(PurchaseReturnsScreenFixture::shown(screen, "returnsError"));
    QVERIFY(!PurchaseReturnsScreenFixture::shown(screen, "returnsEmpty"));
    QVERIFY(!PurchaseReturnsScreenFixture::shown(screen, "returnsLoading"));
}

void PurchaseReturnsScreenTest::emptyListInvitesAReturnFromAPurchase()
{
    PurchaseReturnsScreenFixture f;
    PurchaseReturnsScreen *screen = f.open(200, "[]");
    QVERIFY(PurchaseReturnsScreenFixture::shown(screen, "returnsEmpty"));
    // Gathers the text of every label in the empty state, so the check does not depend on their
    // order or names.
    QStringList texts;
    for (const QLabel *label : screen->findChild<QWidget *>(QStringLiteral("returnsEmpty"))->findChildren<QLabel *>())
        texts << label->text();
    QVERIFY(texts.contains(QStringLiteral("No purchase returns yet")));
    QVERIFY(texts.contains(QStringLiteral("Record a return from a purchase's detail screen to see it here.")));
}

void PurchaseReturnsScreenTest::tapOpensThePurchaseWithoutReloading()
{
    PurchaseReturnsScreenFixture f;
    PurchaseReturnsScreen *screen = f.open(200, twoReturns);
    auto *list = screen->findChild<QListView *>(QStringLiteral("returnList"));
    // A click needs a laid-out row: the centre of an invalid rectangle would miss the card.
    QTRY_VERIFY(list->isVisible() && list->visualRect(list->model()->index(1, 0)).isValid());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
    QTRY_VERIFY(f.session.navigator()->topContent()->findChild<PurchaseDetailScreen *>());
    // The clicked row is return pr1. The page has to open the return's purchaseId, p1, and not the
    // return's own id.
    QCOMPARE(f.session.navigator()->topContent()->findChild<PurchaseDetailScreen *>()->purchaseId(),
             QStringLiteral("p1"));
    Navigator::popRoute(f.session.navigator()->topContent());
    QTRY_VERIFY(f.session.navigator()->topContent() == screen);
    // The single request is the first load; coming back from the purchase must not add another.
    QCOMPARE(f.count(QStringLiteral("GET"), QStringLiteral("/purchase-returns")), 1);
}

TESSALY_TEST(PurchaseReturnsScreenTest)
