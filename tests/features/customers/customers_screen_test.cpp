#include "customers_screen_test.h"

#include "customers_session.h"

#include "core/parties/party_controller.h"
#include "support/test_main.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/app_text_field.h"
#include "features/shared/party_card_delegate.h"
#include "features/shared/party_form_dialog.h"
#include "features/shared/party_list_model.h"
#include "features/customers/customers_screen.h"
#include "platform/ui/snack_bar.h"
#include "support/server_gate.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>

namespace {

using Action = PartyCardDelegate::Action;

const QByteArray customersManageRights = R"({"customers":"MANAGE","billing":"MANAGE"})";
const QByteArray customersViewRights = R"({"customers":"VIEW","billing":"MANAGE"})";

const std::string twoCustomers =
    R"({"items":[{"id":"c1","name":"Asha Traders","phone":"9822011001","email":"a@asha.in","gstin":null,)"
    R"("address":null},{"id":"c2","name":"Kiran Stores"}],"total":2})";

// The customers screen of a signed-in member on a test server. GET /customers answers with the
// two customers above; a search answers with one customer named after the text, and "slow"
// waits for the gate.
struct CustomersScreenFixture {
    TestServer server;
    ServerGate gate;
    CustomersSession session{server.baseUrl()};
    std::optional<ImportResult> importResult;
    int importsOpened = 0;
    CustomersScreen *screen = nullptr;

    explicit CustomersScreenFixture(const QByteArray &rights = customersManageRights, const std::string &list = twoCustomers)
    {
        serveMember(server, rights);
        server.on("GET", "/customers", [this, list](const httplib::Request &req, httplib::Response &res) {
            const std::string search = req.get_param_value("search");
            if (search == "slow")
                gate.wait();
            const std::string body = search.empty()
                ? list
                : R"({"items":[{"id":"s1","name":")" + search + R"("}],"total":1})";
            res.set_content(body, "application/json");
        });
        session.signIn(QStringLiteral("tok"), QStringLiteral("org_a"));
        server.clearRequests();
        const ImportOpener opener = [this](const QWidget *, QString entity, QString label) {
            return openImport(std::move(entity), std::move(label));
        };
        screen = new CustomersScreen(session.store(), opener);
        session.show(screen);
        QTRY_VERIFY(screen->controller());
        QTRY_VERIFY(!screen->controller()->isLoading());
    }

    QCoro::Task<std::optional<ImportResult>> openImport(QString entity, QString label)
    {
        if (entity == QLatin1String("customers") && label == QLatin1String("Customers"))
            ++importsOpened;
        co_return importResult;
    }

    QStringList targets(const QString &method = QStringLiteral("GET")) const
    {
        QStringList out;
        for (const RecordedRequest &r : server.requests()) {
            if (r.method == method && r.path.startsWith(QLatin1String("/customers")))
                out << QString::fromUtf8(r.target);
        }
        return out;
    }

    QStringList names() const
    {
        QStringList out;
        for (const Party &c : screen->model()->parties())
            out << c.name;
        return out;
    }

    template <typename T = QWidget>
    T *child(const QString &name) const
    {
        return screen->findChild<T *>(name);
    }

    bool shown(const QString &name) const
    {
        QWidget *widget = child(name);
        return widget && widget->isVisibleTo(screen);
    }

    QString subtitle() const
    {
        for (QLabel *label : screen->findChildren<QLabel *>()) {
            if (label->text().endsWith(QLatin1String(" customer(s)")))
                return label->text();
        }
        return {};
    }

    void search(const QString &text)
    {
        auto *field = child<QLineEdit>(QStringLiteral("customerSearchField"));
        field->setText(text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    // Clicks a card's icon button.
    void clickAction(int row, Action action)
    {
        QListView *list = screen->listView();
        const QRect rect = screen->cardDelegate()->actionRect(list->visualRect(screen->model()->index(row)), action);
        QVERIFY(!rect.isEmpty());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }

    PartyFormDialog *dialog() const
    {
        return qobject_cast<PartyFormDialog *>(session.navigator()->topContent());
    }
};

// Customers first..last (numbered from 1) of total.
std::string customerPage(int first, int last, int total)
{
    std::string items;
    for (int i = first; i <= last; ++i) {
        const std::string id = std::to_string(i);
        items += (items.empty() ? "" : ",") + std::string(R"({"id":"c)") + id + R"(","name":"Customer )" + id + R"("})";
    }
    return R"({"items":[)" + items + R"(],"total":)" + std::to_string(total) + "}";
}

void setField(QWidget *form, const char *name, const QString &text)
{
    form->findChild<AppTextField *>(QString::fromLatin1(name))->setText(text);
}

} // namespace

Q_DECLARE_METATYPE(ImportResult)

void CustomersScreenTest::emptyStoreAndBlankSearch()
{
    CustomersScreenFixture f(customersManageRights, R"({"items":[],"total":0})");
    QCOMPARE(f.subtitle(), QStringLiteral("0 customer(s)"));
    QVERIFY(f.shown(QStringLiteral("customersEmpty")));
    QVERIFY(!f.shown(QStringLiteral("customersLoading")));
    QVERIFY(!f.screen->listView()->isVisibleTo(f.screen));

    // Spaces are trimmed away: the whole list is asked for, with no search key.
    f.search(QStringLiteral("   "));
    QTRY_COMPARE(f.targets(), QStringList({"/customers", "/customers"}));
    QCOMPARE(f.screen->controller()->query(), QString());
}

void CustomersScreenTest::rightsDecideTheActions_data()
{
    QTest::addColumn<QByteArray>("rights");
    QTest::addColumn<bool>("manage");
    QTest::newRow("view") << customersViewRights << false;
    QTest::newRow("manage") << customersManageRights << true;
}

void CustomersScreenTest::rightsDecideTheActions()
{
    QFETCH(QByteArray, rights);
    QFETCH(bool, manage);
    CustomersScreenFixture f(rights);
    QCOMPARE(f.names(), QStringList({"Asha Traders", "Kiran Stores"}));
    QCOMPARE(f.subtitle(), QStringLiteral("2 customer(s)"));
    const PartyListModel *model = f.screen->model();
    QCOMPARE(model->data(model->index(0), PartyListModel::SubtitleRole).toString(),
             QStringLiteral("9822011001 · a@asha.in"));
    QCOMPARE(model->data(model->index(1), PartyListModel::SubtitleRole).toString(), QString());
    QCOMPARE(f.child(QStringLiteral("bulkImportButton")) != nullptr, manage);
    QCOMPARE(f.child(QStringLiteral("addCustomerButton")) != nullptr, manage);
    const QList<Action> expected = manage ? QList<Action>{Action::Ledger, Action::Edit, Action::Delete}
                                          : QList<Action>{Action::Ledger};
    QVERIFY(f.screen->cardDelegate()->actions() == expected);
    // A click where a manager's pencil is opens nothing for a viewer.
    PartyCardDelegate managing(AppTheme::current());
    managing.setCanManage(true);
    const QRect pencil = managing.actionRect(f.screen->listView()->visualRect(model->index(0)), Action::Edit);
    QTest::mouseClick(f.screen->listView()->viewport(), Qt::LeftButton, {}, pencil.center());
    QCOMPARE(f.dialog() != nullptr, manage);
}

void CustomersScreenTest::ledgerOpensTheCustomersSheet()
{
    CustomersScreenFixture f(customersViewRights);
    f.clickAction(0, Action::Ledger);
    QTRY_COMPARE(f.session.navigator()->routeCount(), 2); // the home and the sheet
    QWidget *sheet = f.session.navigator()->topContent();
    QCOMPARE(sheet->objectName(), QStringLiteral("partyLedgerSheet"));
    QCOMPARE(sheet->findChild<QLabel *>(QStringLiteral("partyLedgerTitle"))->text(),
             QStringLiteral("Asha Traders — Party Ledger"));
}

// The cards take the focus and read their phone and e-mail; Enter runs a viewer's only action.
void CustomersScreenTest::keyboardOpensTheLedger()
{
    CustomersScreenFixture f(customersViewRights);
    QListView *list = f.screen->listView();
    list->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(list->hasFocus());
    // Read whole, as the card shows it: name, phone and e-mail.
    QCOMPARE(list->currentIndex().data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("Asha Traders, 9822011001 · a@asha.in"));
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_COMPARE(f.session.navigator()->routeCount(), 2);
    QCOMPARE(f.session.navigator()->topContent()->objectName(), QStringLiteral("partyLedgerSheet"));
}

void CustomersScreenTest::reloadKeepsTheCards()
{
    CustomersScreenFixture f;
    f.search(QStringLiteral("slow"));
    QTRY_COMPARE(f.gate.waiting(), 1);
    QVERIFY(f.screen->controller()->isLoading());
    QCOMPARE(f.names(), QStringList({"Asha Traders", "Kiran Stores"}));
    QVERIFY(f.screen->listView()->isVisibleTo(f.screen));
    QVERIFY(!f.shown(QStringLiteral("customersLoading")));
    QVERIFY(!f.shown(QStringLiteral("customersEmpty")));
    f.gate.open();
    QTRY_COMPARE(f.names(), QStringList{"slow"});
}

void CustomersScreenTest::scrolledToTheEndTheNextPageOfCustomersComesBelow()
{
    CustomersScreenFixture f(customersManageRights, customerPage(1, 50, 60));
    f.server.on("GET", "/customers", [](const httplib::Request &req, httplib::Response &res) {
        const std::string page = req.get_param_value("page");
        res.set_content(page.empty() ? customerPage(1, 50, 60) : customerPage(51, 60, 60), "application/json");
    });
    QCOMPARE(f.subtitle(), QStringLiteral("60 customer(s)"));
    QCOMPARE(f.screen->model()->rowCount(), 50);
    QCOMPARE(f.targets(), QStringList({"/customers"}));

    QScrollBar *bar = f.screen->listView()->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    QTRY_COMPARE(f.screen->model()->rowCount(), 60);
    QCOMPARE(f.targets(), QStringList({"/customers", "/customers?page=2&pageSize=50"}));
    QCOMPARE(f.names().constLast(), QStringLiteral("Customer 60"));

    // Every row is there: the end asks for nothing more.
    QTRY_VERIFY(!f.screen->controller()->isLoadingMore());
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    QCOMPARE(f.targets().size(), 2);
}

void CustomersScreenTest::failedSaveShowsInTheDialogAndUnderTheSearch()
{
    CustomersScreenFixture f;
    f.server.onJson("POST", "/customers", 422, R"({"message":"This GSTIN is already a customer's"})");
    f.child<QPushButton>(QStringLiteral("addCustomerButton"))->click();
    QTRY_VERIFY(f.dialog());
    PartyFormDialog *dialog = f.dialog();
    // A blank name stops at the form.
    dialog->findChild<QPushButton *>(QStringLiteral("saveButton"))->click();
    QCOMPARE(dialog->findChild<AppTextField *>(QStringLiteral("nameField"))->errorText(), QStringLiteral("Enter a name"));
    QVERIFY(f.targets(QStringLiteral("POST")).isEmpty());
    // So does a name longer than a name may be.
    setField(dialog, "nameField", QString(201, QLatin1Char('a')));
    dialog->findChild<QPushButton *>(QStringLiteral("saveButton"))->click();
    QCOMPARE(dialog->findChild<AppTextField *>(QStringLiteral("nameField"))->errorText(),
             QStringLiteral("Enter at most 200 characters."));
    QVERIFY(f.targets(QStringLiteral("POST")).isEmpty());
    // And one that looks like another customer's, with a zero-width space inside.
    setField(dialog, "nameField", QStringLiteral("Amit\u200BGaikwad"));
    dialog->findChild<QPushButton *>(QStringLiteral("saveButton"))->click();
    QCOMPARE(dialog->findChild<AppTextField *>(QStringLiteral("nameField"))->errorText(),
             QStringLiteral("Remove the invisible character U+200B after \"Amit\"."));
    QVERIFY(f.targets(QStringLiteral("POST")).isEmpty());

    setField(dialog, "nameField", QStringLiteral("  New Shop "));
    // A GSTIN that is not one stops under its field, saying what is wrong.
    setField(dialog, "gstinField", QStringLiteral("27ABC"));
    dialog->findChild<QPushButton *>(QStringLiteral("saveButton"))->click();
    QCOMPARE(dialog->findChild<AppTextField *>(QStringLiteral("gstinField"))->errorText(),
             QStringLiteral("GSTIN must have 15 characters; this one has 5."));
    setField(dialog, "gstinField", QStringLiteral("27AAPFU0939F1ZW"));
    dialog->findChild<QPushButton *>(QStringLiteral("saveButton"))->click();
    QCOMPARE(dialog->findChild<AppTextField *>(QStringLiteral("gstinField"))->errorText(),
             QStringLiteral("GSTIN check character (the last) does not match the rest: look for a typing mistake."));
    QVERIFY(f.targets(QStringLiteral("POST")).isEmpty());

    // One typed in lower case goes in capitals.
    setField(dialog, "gstinField", QStringLiteral("27aapfu0939f1zv"));
    dialog->findChild<QPushButton *>(QStringLiteral("saveButton"))->click();
    QTRY_COMPARE(dialog->findChild<QLabel *>(QStringLiteral("customerFormError"))->text(),
                 QStringLiteral("This GSTIN is already a customer's"));
    QCOMPARE(dialog->findChild<AppTextField *>(QStringLiteral("gstinField"))->errorText(), QString());
    QVERIFY(dialog->findChild<QLabel *>(QStringLiteral("customerFormError"))->isVisibleTo(dialog));
    QCOMPARE(f.dialog(), dialog);
    QCOMPARE(f.child<QLabel>(QStringLiteral("customersError"))->text(), QStringLiteral("This GSTIN is already a customer's"));
    QVERIFY(f.shown(QStringLiteral("customersError")));
    QCOMPARE(f.server.lastRequest().body, QByteArray(R"({"name":"New Shop","gstin":"27AAPFU0939F1ZV"})"));
}

void CustomersScreenTest::savingAnEditLeavesAnEmptiedPhoneOut()
{
    CustomersScreenFixture f;
    f.server.onJson("PATCH", "/customers/c1", 200, R"({"id":"c1","name":"Asha Traders"})");
    f.clickAction(0, Action::Edit);
    QTRY_VERIFY(f.dialog());
    PartyFormDialog *dialog = f.dialog();
    QCOMPARE(dialog->findChild<AppTextField *>(QStringLiteral("phoneField"))->text(), QStringLiteral("9822011001"));
    setField(dialog, "phoneField", QStringLiteral("  "));
    dialog->findChild<QPushButton *>(QStringLiteral("saveButton"))->click();
    QTRY_COMPARE(f.session.navigator()->routeCount(), 1); // the home alone
    QCOMPARE(f.targets(QStringLiteral("PATCH")), QStringList{"/customers/c1"});
    const std::vector<RecordedRequest> requests = f.server.requests();
    const auto patch = std::find_if(requests.begin(), requests.end(),
                                    [](const RecordedRequest &r) { return r.method == QLatin1String("PATCH"); });
    QCOMPARE(patch->body, QByteArray(R"({"name":"Asha Traders","email":"a@asha.in"})"));
    // Reloaded after the change.
    QCOMPARE(f.targets(), QStringList({"/customers", "/customers"}));
}

void CustomersScreenTest::doubleClickOnSaveSendsOneRequest()
{
    CustomersScreenFixture f;
    f.server.on("POST", "/customers", [&f](const httplib::Request &, httplib::Response &res) {
        f.gate.wait();
        res.status = 201;
        res.set_content(R"({"id":"c9","name":"Ravi"})", "application/json");
    });
    f.child<QPushButton>(QStringLiteral("addCustomerButton"))->click();
    QTRY_VERIFY(f.dialog());
    PartyFormDialog *dialog = f.dialog();
    setField(dialog, "nameField", QStringLiteral("Ravi"));
    auto *save = dialog->findChild<QPushButton *>(QStringLiteral("saveButton"));
    QTest::mouseDClick(save, Qt::LeftButton);
    save->click();
    dialog->submit();
    QTRY_COMPARE(f.gate.waiting(), 1);
    QVERIFY(!save->isEnabled());
    QVERIFY(!dialog->findChild<QPushButton *>(QStringLiteral("cancelButton"))->isEnabled());
    // Escape does not dismiss it while the request runs.
    QTest::keyClick(f.session.navigator(), Qt::Key_Escape);
    QCOMPARE(f.dialog(), dialog);
    f.gate.open();
    QTRY_COMPARE(f.session.navigator()->routeCount(), 1); // the home alone
    QCOMPARE(f.targets(QStringLiteral("POST")).size(), 1);
}

void CustomersScreenTest::refusedDeleteShowsASnackBar()
{
    CustomersScreenFixture f;
    f.server.onJson("DELETE", "/customers/c2", 403, R"({"message":"You do not have permission to change customers."})");
    f.clickAction(1, Action::Delete);
    QTRY_COMPARE(f.session.navigator()->topContent()->objectName(), QStringLiteral("deleteCustomerDialog"));
    QWidget *confirm = f.session.navigator()->topContent();
    bool named = false;
    for (QLabel *label : confirm->findChildren<QLabel *>())
        named = named || label->text() == QStringLiteral("This will permanently delete \"Kiran Stores\".");
    QVERIFY(named);
    confirm->findChild<QPushButton *>(QStringLiteral("deleteButton"))->click();
    QTRY_COMPARE(f.session.navigator()->snackBar()->text(),
                 QStringLiteral("You do not have permission to change customers."));
    QVERIFY(f.shown(QStringLiteral("customersError")));
    QCOMPARE(f.targets(QStringLiteral("DELETE")), QStringList{"/customers/c2"});
    QCOMPARE(f.names(), QStringList({"Asha Traders", "Kiran Stores"}));
}

void CustomersScreenTest::onlyTheLatestSearchShows()
{
    CustomersScreenFixture f;
    f.search(QStringLiteral("slow"));
    QTRY_COMPARE(f.gate.waiting(), 1);
    f.search(QStringLiteral("fast"));
    QTRY_COMPARE(f.names(), QStringList{"fast"});
    QVERIFY(!f.screen->controller()->isLoading());
    f.gate.open();
    QTRY_COMPARE(f.gate.waiting(), 0);
    // The older reply arrives and is dropped: the list never changes back.
    QVERIFY(!QTest::qWaitFor([&f] { return f.names() != QStringList{"fast"}; }, 300));
    QVERIFY(!f.screen->controller()->isLoading());
}

void CustomersScreenTest::importReloadsOnlyWhenRecordsChanged_data()
{
    QTest::addColumn<ImportResult>("result");
    QTest::addColumn<int>("reloads");
    QTest::newRow("only failed rows") << ImportResult{3, 0, 0, 3, {{2, QStringLiteral("Name is required")}}} << 0;
    QTest::newRow("updated two") << ImportResult{2, 0, 2, 0, {}} << 1;
    QTest::newRow("created one") << ImportResult{1, 1, 0, 0, {}} << 1;
}

void CustomersScreenTest::importReloadsOnlyWhenRecordsChanged()
{
    QFETCH(ImportResult, result);
    QFETCH(int, reloads);
    CustomersScreenFixture f;
    f.server.clearRequests();
    f.importResult = result;
    f.child<QPushButton>(QStringLiteral("bulkImportButton"))->click();
    QCOMPARE(f.importsOpened, 1);
    // The opener answers at once, so a reload has started by now or never will.
    QCOMPARE(f.screen->controller()->isLoading(), reloads > 0);
    QTRY_VERIFY(!f.screen->controller()->isLoading());
    QCOMPARE(f.targets().size(), reloads);
}

TESSALY_TEST(CustomersScreenTest)
