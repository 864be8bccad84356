/*
 * Runs the suppliers screen of a signed-in member against a test server and checks it from both
 * ends: what the list, labels and dialogs show, and which /suppliers requests went out. The
 * fixture signs in, shows the screen and waits for the first load, so a test starts with a settled
 * list and that first GET already recorded. Bulk import is replaced by a coroutine that notes how
 * it was opened and returns a result the test has set beforehand. Rights are passed to the fixture
 * because they decide which buttons and card actions exist.
 */
#include "suppliers_screen_test.h"

#include "features/customers/customers_session.h"

#include "core/parties/party_controller.h"
#include "features/shared/party_list_model.h"
#include "features/suppliers/suppliers_screen.h"
#include "platform/ui/snack_bar.h"
#include "support/test_main.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

namespace {

using Action = PartyCardDelegate::Action;

// The two sets give purchases and customers opposite weight, so a screen that looked at the
// customers right would fail for both members.
const QByteArray suppliersManageRights = R"({"purchases":"MANAGE","customers":"NONE"})";
const QByteArray suppliersViewRights = R"({"purchases":"VIEW","customers":"MANAGE"})";

// The second supplier has neither phone nor e-mail, so the list is also loaded with those fields
// absent.
const std::string twoSuppliers =
    R"({"items":[{"id":"s1","name":"Deccan Wholesale","phone":"9823045001","email":"o@deccan.in"},)"
    R"({"id":"s2","name":"Mehta Packaging"}],"total":2})";

// The suppliers screen of a signed-in member on a test server whose GET /suppliers answers with
// list, or with one supplier named after the search text.
struct SuppliersScreenFixture {
    TestServer server;
    CustomersSession session{server.baseUrl()};
    // Read when openImport runs, so a test must set it before clicking the import button. Left
    // alone, the import returns no result.
    std::optional<ImportResult> importResult;
    QStringList importsOpened;
    SuppliersScreen *screen = nullptr;

    explicit SuppliersScreenFixture(const QByteArray &rights = suppliersManageRights, const std::string &list = twoSuppliers)
    {
        serveMember(server, rights);
        // The list is captured by copy: the handler is called long after the constructor's
        // reference parameter may have gone.
        server.on("GET", "/suppliers", [list](const httplib::Request &req, httplib::Response &res) {
            const std::string search = req.get_param_value("search");
            res.set_content(search.empty() ? list : R"({"items":[{"id":"x","name":")" + search + R"("}],"total":1})",
                            "application/json");
        });
        session.signIn(QStringLiteral("tok"), QStringLiteral("org_a"));
        server.clearRequests();
        // The lambda only forwards to a member coroutine. A coroutine lambda would keep its
        // captures in the lambda object, whereas openImport holds its by-value arguments in its
        // own frame.
        const ImportOpener opener = [this](const QWidget *, QString entity, QString label) {
            return openImport(std::move(entity), std::move(label));
        };
        screen = new SuppliersScreen(session.store(), opener);
        session.show(screen);
        // The controller may not exist right after show, so its presence is awaited before the
        // second wait dereferences it.
        QTRY_VERIFY(screen->controller());
        QTRY_VERIFY(!screen->controller()->isLoading());
    }

    QCoro::Task<std::optional<ImportResult>> openImport(QString entity, QString label)
    {
        importsOpened << entity + QLatin1Char('/') + label;
        co_return importResult;
    }

    // Keeps the query string and the order of arrival, so a request too many fails the comparison
    // as surely as a missing one.
    QStringList targets(const QString &method = QStringLiteral("GET")) const
    {
        QStringList out;
        for (const RecordedRequest &r : server.requests()) {
            if (r.method == method && r.path.startsWith(QLatin1String("/suppliers")))
                out << QString::fromUtf8(r.target);
        }
        return out;
    }

    QStringList names() const
    {
        QStringList out;
        for (const Party &s : screen->model()->parties())
            out << s.name;
        return out;
    }

    bool shown(const QString &name) const
    {
        // A widget that was never created counts as not shown, just like a hidden one. Visibility
        // is asked relative to the screen, so it does not depend on the window itself being
        // visible.
        QWidget *widget = screen->findChild<QWidget *>(name);
        return widget && widget->isVisibleTo(screen);
    }

    bool showsText(const QString &text) const
    {
        for (QLabel *label : screen->findChildren<QLabel *>()) {
            if (label->text() == text && label->isVisibleTo(screen))
                return true;
        }
        return false;
    }

    void clickAction(int row, Action action)
    {
        // Card actions are painted by the delegate and are not child widgets. The click therefore
        // goes to the viewport, at the centre of the rectangle the delegate reports for that row,
        // and visualRect already uses viewport coordinates.
        QListView *list = screen->listView();
        const QRect rect = screen->cardDelegate()->actionRect(list->visualRect(screen->model()->index(row)), action);
        // Stops when the action has no area on the card, where a click would prove nothing.
        QVERIFY(!rect.isEmpty());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }
};

} // namespace

void SuppliersScreenTest::searchSubmitsTheTrimmedText()
{
    SuppliersScreenFixture f;
    // The fixture's own first load, sent without a search parameter.
    QCOMPARE(f.targets(), QStringList{"/suppliers"});
    auto *field = f.screen->findChild<QLineEdit *>(QStringLiteral("supplierSearchField"));
    field->setText(QStringLiteral(" acme "));
    QVERIFY(f.targets().size() == 1); // typing alone sends nothing
    QTest::keyClick(field, Qt::Key_Return);
    QTRY_COMPARE(f.names(), QStringList{"acme"});
    field->setText(QStringLiteral("   "));
    QTest::keyClick(field, Qt::Key_Return);
    // A text of blanks trims to nothing, so the full list comes back through a plain GET and not
    // through a search for spaces.
    QTRY_COMPARE(f.names(), QStringList({"Deccan Wholesale", "Mehta Packaging"}));
    QCOMPARE(f.targets(), QStringList({"/suppliers", "/suppliers?search=acme", "/suppliers"}));
}

void SuppliersScreenTest::emptyStateSpeaksOfSuppliers()
{
    // A successful reply with no items, so this is the empty state of a finished load and not that
    // of a failed one.
    SuppliersScreenFixture f(suppliersManageRights, R"({"items":[],"total":0})");
    QVERIFY(f.shown(QStringLiteral("suppliersEmpty")));
    QVERIFY(f.showsText(QStringLiteral("No suppliers yet")));
    QVERIFY(f.showsText(QStringLiteral("Add your first supplier, or add one while recording a purchase.")));
    QVERIFY(f.showsText(QStringLiteral("0 supplier(s)")));
}

void SuppliersScreenTest::viewRightsOfferOnlyTheLedger()
{
    SuppliersScreenFixture manager;
    QVERIFY(manager.shown(QStringLiteral("bulkImportButton")));
    QVERIFY(manager.shown(QStringLiteral("addSupplierButton")));
    // The comparison includes the order in which the actions stand on the card.
    QVERIFY(manager.screen->cardDelegate()->actions() == QList<Action>({Action::Ledger, Action::Edit, Action::Delete}));

    // Managing customers does not make a supplier manager: purchases rights decide.
    SuppliersScreenFixture viewer(suppliersViewRights);
    QCOMPARE(viewer.names(), QStringList({"Deccan Wholesale", "Mehta Packaging"}));
    QVERIFY(viewer.shown(QStringLiteral("supplierSearchField")));
    // For a viewer the buttons are not created at all, which is stricter than being hidden.
    QVERIFY(!viewer.screen->findChild<QPushButton *>(QStringLiteral("bulkImportButton")));
    QVERIFY(!viewer.screen->findChild<QPushButton *>(QStringLiteral("addSupplierButton")));
    QVERIFY(viewer.screen->cardDelegate()->actions() == QList<Action>{Action::Ledger});
}

void SuppliersScreenTest::ledgerOpensTheSuppliersSheet()
{
    SuppliersScreenFixture f(suppliersViewRights);
    // Row 1 is the second supplier, so a sheet that always took the first one would show the wrong
    // title. Viewing rights are enough to open it.
    f.clickAction(1, Action::Ledger);
    // The top content is fetched anew on every try, because the sheet becomes the top only once it
    // has been opened.
    QTRY_VERIFY(f.session.navigator()->topContent()->findChild<QWidget *>(QStringLiteral("supplierLedgerSheet")));
    QCOMPARE(f.session.navigator()->topContent()->findChild<QLabel *>(QStringLiteral("supplierLedgerTitle"))->text(),
             QStringLiteral("Mehta Packaging — Supplier Ledger"));
}

void SuppliersScreenTest::refusedDeleteKeepsTheCard()
{
    SuppliersScreenFixture f;
    // The refusal is set before the click so that it is the answer the confirmed deletion gets.
    f.server.onJson("DELETE", "/suppliers/s1", 403, R"({"message":"You do not have permission to change suppliers."})");
    f.clickAction(0, Action::Delete);
    QTRY_COMPARE(f.session.navigator()->topContent()->objectName(), QStringLiteral("deleteSupplierDialog"));
    // Taken only after the wait above, since before it the top content may still be the screen.
    QWidget *confirm = f.session.navigator()->topContent();
    QStringList texts;
    for (QLabel *label : confirm->findChildren<QLabel *>())
        texts << label->text();
    QVERIFY(texts.contains(QStringLiteral("Delete supplier?")));
    QVERIFY(texts.contains(QStringLiteral("This will permanently delete \"Deccan Wholesale\". Past purchases from "
                                          "them are kept, just no longer linked to a supplier record.")));
    confirm->findChild<QPushButton *>(QStringLiteral("deleteButton"))->click();
    // The server's own message is shown, not a general one.
    QTRY_COMPARE(f.session.navigator()->snackBar()->text(),
                 QStringLiteral("You do not have permission to change suppliers."));
    QCOMPARE(f.targets(QStringLiteral("DELETE")), QStringList{"/suppliers/s1"});
    // The card may leave the list only after the server has agreed; here both names must still be
    // there.
    QCOMPARE(f.names(), QStringList({"Deccan Wholesale", "Mehta Packaging"}));
}

void SuppliersScreenTest::updateOnlyImportReloads()
{
    SuppliersScreenFixture f;
    // Drops the first load, so the single GET expected below can only be the reload.
    f.server.clearRequests();
    f.importResult = ImportResult{2, 0, 2, 0, {}};
    f.screen->findChild<QPushButton *>(QStringLiteral("bulkImportButton"))->click();
    // Checked without waiting: the click itself must call the opener, with the entity and its
    // label.
    QCOMPARE(f.importsOpened, QStringList{"suppliers/Suppliers"});
    QTRY_COMPARE(f.targets(), QStringList{"/suppliers"});
    // Lets the reload finish before the fixture is torn down.
    QTRY_VERIFY(!f.screen->controller()->isLoading());
}

TESSALY_TEST(SuppliersScreenTest)
