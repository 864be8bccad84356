/*
 * Drives the import sheet as a user would, through mouse clicks, key presses and drop-down
 * choices, against a local HTTP server with scripted replies. A fixture signs in, opens a window
 * and starts the sheet as a task; picking a file leads to the match step, and pressing Import to
 * the result step. Tests then check what the sheet shows, which requests reached the server and
 * what the task returned. Replies are chosen when the fixture is built, while the hold flags and
 * the file dialogs must be set before the step that uses them.
 */
#include "import_wizard_test.h"

#include "core/api/resilient_client_io.h"
#include "core/api/shared_network_access.h"
#include "core/auth/auth_controller.h"
#include "ui/shell/auth_scope.h"
#include "features/import/column_mapping_row.h"
#include "features/import/import_wizard_sheet.h"
#include "ui/widgets/busy_button.h"
#include "platform/ui/main_window.h"
#include "platform/ui/navigator.h"

#include "support/fake_file_dialogs.h"
#include "support/in_memory_secure_store.h"
#include "support/manual_clock.h"
#include "support/server_gate.h"
#include "support/task_runner.h"
#include "support/test_main.h"
#include "support/test_server.h"
#include "support/test_store_session.h"

#include <httplib.h>

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>

namespace {

using Step = ImportWizardSheet::Step;

// The counts add up, 5 + 2 + 1 = 8, and are shown as sent. Two errors are listed beside a failed
// count of 1, and the result test expects a line for both.
const char *const reportJson = R"({"totalRows":8,"created":5,"updated":2,"failed":1,)"
                               R"("errors":[{"row":3,"message":"Price must be a number"},)"
                               R"({"row":7,"message":"Unit \"dozen\" not found"}]})";

// A preview of four columns, of which the back-end suggests three.
Json previewJson()
{
    // The suggestion lists its columns as 2, 0, 1 on purpose for the mapping tests: the mapping
    // sent with the import is expected in this same order, so sorting these keys would break them.
    return Json::parse(R"({"headers":["Item","SKU","MRP","Unit"],"sampleRows":[["Tea","T1","5","pcs"]],
        "totalRows":8,
        "fields":[{"key":"name","label":"Name","required":true},{"key":"sku","label":"SKU","required":false},
                  {"key":"sellingPrice","label":"Selling price","required":true},
                  {"key":"unit","label":"Unit","required":false},{"key":"barcode","label":"Barcode","required":false}],
        "suggestedMapping":{"2":"sellingPrice","0":"name","1":"sku"}})");
}

// The user closes the sheet while the dialog is open (a store switch clears the routes).
class ClosingFileDialogs : public FakeFileDialogs {
public:
    // Pops the sheet's route first and only then returns a file, so the sheet receives a perfectly
    // good file at a moment when it is already closed.
    std::optional<OpenedFile> openFile(QWidget *parent, const QStringList &extensions,
                                       std::optional<qint64> maxBytes = std::nullopt) override
    {
        Navigator::popRoute(parent);
        return FakeFileDialogs::openFile(parent, extensions, maxBytes);
    }
};

// A signed-in member, a window with a screen to open the sheet from, and a test server answering
// the preview and the import as the test sets up.
struct ImportWizardFixture {
    // What the server's handlers read, kept alive until the server has stopped.
    bool holdImport = false;
    // Read by the preview handler when a request arrives, so a test sets it before it clicks the
    // button that sends the request.
    bool holdPreview = false;
    TestServer server;
    ServerGate gate; // after the server, so it opens before the server stops
    InMemorySecureStore store;
    ManualClock clock;
    // Members are built from top to bottom and destroyed in reverse. The controller needs the
    // server's address and the store, and the members below need the controller, so this order
    // must stay.
    AuthController auth{AuthRepository(ApiClient(createResilientClient(), server.baseUrl())), store};
    TestStoreSession doubles{auth, clock, server.baseUrl()};
    std::shared_ptr<FakeFileDialogs> files = std::make_shared<FakeFileDialogs>();
    // One per sheet opened, each on the file dialogs of its time.
    std::vector<std::unique_ptr<StoreSession>> sessions;
    MainWindow window{clock};
    QWidget *screen = new QWidget;
    // Holds two facts: whether the task has finished, and its value. That value is itself an
    // optional, which is empty when the sheet closed without an import.
    std::shared_ptr<TaskOutcome<std::optional<ImportResult>>> outcome;
    // Set by open(), so the helpers that read the sheet may only run after it. It must not be used
    // once a closed sheet has been deleted; a test that closes the sheet early watches it through
    // a QPointer instead.
    ImportWizardSheet *sheet = nullptr;

    ImportWizardFixture(int previewStatus = 200, QByteArray preview = {}, int importStatus = 200,
            QByteArray report = reportJson)
    {
        // An empty reply selects the standard preview, which lets a test pass {} here when it only
        // wants to change the import's reply.
        if (preview.isEmpty())
            preview = QByteArray::fromStdString(previewJson().dump());
        // Both tokens and the /auth/me reply must be in place before bootstrap() runs, because
        // that call signs the member in from them.
        store.values[AuthController::accessTokenKey] = QStringLiteral("a1");
        store.values[AuthController::refreshTokenKey] = QStringLiteral("r1");
        server.onJson("GET", "/auth/me", 200, R"({"id":"usr_1","email":"a@shop.in"})");
        runTask(auth.bootstrap());
        server.on("POST", "/import/products/preview", [this, previewStatus, preview](const httplib::Request &,
                                                                                     httplib::Response &res) {
            // The hold happens before the reply is written, so while the gate is shut the client
            // sees a request that is still running.
            if (holdPreview)
                gate.wait();
            res.status = previewStatus;
            res.set_content(preview.toStdString(), "application/json");
        });
        server.on("POST", "/import/products", [this, importStatus, report](const httplib::Request &,
                                                                           httplib::Response &res) {
            if (holdImport)
                gate.wait();
            res.status = importStatus;
            res.set_content(report.toStdString(), "application/json");
        });
        // Forgets the requests made while signing in. Tests that expect a request count of 0 rely
        // on this.
        server.clearRequests();
        // The default pick, whose header line matches the four columns of the standard preview.
        // The name and bytes are compared later with what was uploaded.
        files->fileToOpen = OpenedFile{QStringLiteral("stock.csv"), QByteArray("Item,SKU,MRP,Unit\nTea,T1,5,pcs\n")};
        window.navigator()->setHome(new AuthScope(auth, screen));
        window.resize(900, 700);
        window.show();
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
    }

    ~ImportWizardFixture()
    {
        // The body runs before any member is destroyed. Opening the gate first lets a handler that
        // is still waiting finish, then the routes go while the sessions behind the sheet still
        // exist, and last the shared network manager drops its connections before this fixture's
        // server stops.
        gate.open();
        window.navigator()->clearRoutes();
        sharedNetworkAccessManager().clearConnectionCache();
    }

    void open()
    {
        // The session takes the file dialogs that are set at this moment, so a test that replaces
        // them has to do so before calling open().
        sessions.push_back(std::make_unique<StoreSession>(StoreSession::Services{
            auth, *doubles.ownOrganization, clock, doubles.ownPreferences, *files, doubles.printService, doubles.links,
            [] { return createResilientClient(); }, server.baseUrl()}));
        outcome = startTask(
            showImportWizardSheet(screen, *sessions.back(), QStringLiteral("products"), QStringLiteral("Products")));
        // Read straight after the task starts, which works because showing the sheet pushes its
        // route before startTask() returns.
        sheet = qobject_cast<ImportWizardSheet *>(window.navigator()->topContent());
        QVERIFY(sheet);
    }

    template <typename T>
    T *child(const char *name) const
    {
        // Searches the whole sheet by object name, hidden steps included. Finding a widget
        // therefore says nothing about whether it is on show; tests ask isVisible() for that.
        T *found = sheet->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qWarning("no %s in the sheet", name);
        return found;
    }

    void click(const char *button) { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }

    // Opens the sheet and previews the file.
    void toMatchStep()
    {
        open();
        click("chooseFileButton");
        QTRY_COMPARE(sheet->step(), Step::mapFields);
    }

    // The position in this list is taken as the column number by the helpers below, so the rows
    // have to be children of the sheet in column order.
    QList<ColumnMappingRow *> rows() const { return sheet->findChildren<ColumnMappingRow *>(); }

    // Picks an entry by its text, as a person can only pick enabled ones.
    bool choose(int column, const QString &text) const
    {
        // The label must be given as the list shows it, with " *" behind a required field, as in
        // "Name *". An unknown or disabled entry returns false and leaves the selection as it was.
        QComboBox *box = rows().at(column)->dropDown();
        const int index = box->findText(text);
        auto *model = qobject_cast<QStandardItemModel *>(box->model());
        if (index < 0 || !model->item(index)->isEnabled())
            return false;
        box->setCurrentIndex(index);
        // QComboBox emits activated only for a user's choice, not for setCurrentIndex(), so the
        // signal is sent by hand to make this count as one.
        Q_EMIT box->activated(index);
        return true;
    }

    QStringList selections() const
    {
        QStringList texts;
        for (ColumnMappingRow *row : rows())
            texts.append(row->dropDown()->currentText());
        return texts;
    }

    bool enabled(int column, const QString &text) const
    {
        // The text has to be an entry of this drop-down, because the item found is used without a
        // check. Use choose() where a label may be absent.
        QComboBox *box = rows().at(column)->dropDown();
        return qobject_cast<QStandardItemModel *>(box->model())->item(box->findText(text))->isEnabled();
    }

    int requestsTo(const char *path) const
    {
        int count = 0;
        // Adds 1 for an exact match and 0 otherwise. Preview uploads are thus not counted under
        // "/import/products", although their path begins with it.
        for (const RecordedRequest &r : server.requests())
            count += r.path == QLatin1String(path);
        return count;
    }

    QByteArray sentMapping() const
    {
        for (const RecordedRequest &r : server.requests()) {
            // Looks at the first import request only and takes its first part, the mapping; the
            // file is the second part. The result is empty when no import was sent.
            if (r.path == QLatin1String("/import/products"))
                return r.parts.at(0).content;
        }
        return {};
    }

    QString shownError() const
    {
        // Each of the two steps has its own error label, so the step decides which one is read. A
        // hidden label counts as no error, even if it still holds a text.
        const char *name = sheet->step() == Step::pickFile ? "pickError" : "mapError";
        QLabel *label = child<QLabel>(name);
        return label->isVisible() ? label->text() : QString();
    }
};

} // namespace

void ImportWizardTest::firstStepTexts()
{
    ImportWizardFixture f;
    f.open();
    QCOMPARE(f.sheet->step(), Step::pickFile);
    QStringList texts;
    for (QLabel *label : f.sheet->findChildren<QLabel *>()) {
        // findChildren() also returns labels that are hidden, so those are left out before the
        // title is looked for.
        if (label->isVisible())
            texts.append(label->text());
    }
    QVERIFY(texts.contains(QStringLiteral("Import Products")));
    QCOMPARE(f.child<QLabel>("importIntro")->text(),
             QStringLiteral("Upload a CSV or Excel file to add or update many products at once. You'll match its "
                            "columns to the right fields on the next step -- the file doesn't need to use these "
                            "exact column names."));
    QCOMPARE(f.child<QPushButton>("chooseFileButton")->text(), QStringLiteral("Choose file (.csv or .xlsx)"));
    QVERIFY(!f.child<QWidget>("pickSpinner")->isVisible());
}

// The height follows the content until it reaches 85% of the navigator's height. The first step is
// short enough to get its natural height, while 4 + 30 = 34 columns push the second one to the
// limit. In a navigator 800 high that limit is qRound(0.85 * 800) = 680.
void ImportWizardTest::sheetIsAsTallAsItsStepUpToMostOfTheWindow()
{
    Json preview = previewJson();
    for (int i = 0; i < 30; ++i)
        preview["headers"].push_back("Column " + std::to_string(i));
    ImportWizardFixture f(200, QByteArray::fromStdString(preview.dump()));
    f.open();
    f.clock.advance(1000);
    QTRY_COMPARE(f.sheet->height(), f.sheet->heightForWidth(f.sheet->width()));
    QVERIFY(f.sheet->height() > 100);
    f.click("chooseFileButton");
    QTRY_COMPARE(f.sheet->step(), Step::mapFields);
    QTRY_COMPARE(f.sheet->height(), qRound(0.85 * f.window.navigator()->height()));

    // At 1280×800 the columns scroll and "Back" and "Import" stay inside the window.
    f.window.resize(1280, 800);
    QTRY_COMPARE(f.sheet->height(), qRound(0.85 * f.window.navigator()->height()));
    for (const char *name : {"backButton", "importButton"}) {
        auto *button = f.child<QPushButton>(name);
        QVERIFY(button->isVisible());
        // Maps the button into window coordinates, since being visible in Qt does not rule out
        // that it lies outside the window or is clipped.
        const QRect shown(button->mapTo(&f.window, QPoint(0, 0)), button->size());
        QVERIFY2(f.window.rect().contains(shown), name);
    }
    auto *columns = f.sheet->findChild<QScrollArea *>();
    // A maximum above 0 means the columns are taller than their viewport, so the surplus scrolls
    // rather than stretching the sheet.
    QVERIFY(columns->verticalScrollBar()->maximum() > 0);
}

// An empty fileToOpen plays the cancelled dialog. The checks need no waiting, as the sheet must be
// idle again as soon as the click returns, with the dialog asked for exactly once.
void ImportWizardTest::cancelledDialogChangesNothing()
{
    ImportWizardFixture f;
    f.files->fileToOpen.reset();
    f.open();
    f.click("chooseFileButton");
    QCOMPARE(f.files->openRequests, (QList<QStringList>{{"csv", "xlsx", "xls"}}));
    QCOMPARE(f.sheet->step(), Step::pickFile);
    QVERIFY(!f.sheet->isBusy());
    QVERIFY(f.shownError().isEmpty());
    QVERIFY(!f.child<QWidget>("pickSpinner")->isVisible());
    QCOMPARE(f.server.requestCount(), 0);
}

void ImportWizardTest::closedDuringTheDialogSendsNothing()
{
    ImportWizardFixture f;
    auto files = std::make_shared<ClosingFileDialogs>();
    // Keeps the normal file, so that nothing but the closed route can be the reason for not
    // sending it.
    files->fileToOpen = f.files->fileToOpen;
    f.files = files;
    f.open();
    QPointer<ImportWizardSheet> sheet = f.sheet;
    f.click("chooseFileButton");
    // The closed sheet is deleted only once the event loop runs again: it must not have started.
    QVERIFY(sheet);
    QVERIFY(!sheet->isBusy());
    QCOMPARE(files->openRequests.size(), 1);
    // The task must still end, with an empty result, even though the file arrived after the close;
    // otherwise whoever awaits the sheet would hang.
    QTRY_VERIFY(f.outcome->finished);
    QVERIFY(!f.outcome->value->has_value());
    QCOMPARE(f.server.requestCount(), 0);
}

// A file that cannot be read fails before any upload. The user sees a fixed sentence rather than
// the system's "Permission denied", and can choose again at once.
void ImportWizardTest::unreadableFileIsReportedWithoutBusy()
{
    ImportWizardFixture f;
    f.files->openFailure = QStringLiteral("Permission denied");
    f.open();
    f.click("chooseFileButton");
    QCOMPARE(f.shownError(), QStringLiteral("Could not read the selected file."));
    QVERIFY(!f.sheet->isBusy());
    QVERIFY(f.child<QPushButton>("chooseFileButton")->isEnabled());
    QCOMPARE(f.server.requestCount(), 0);
}

void ImportWizardTest::failedPreviewStaysOnFirstStep_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("shown");
    // A message in the reply is shown word for word. The next row has a body that is not JSON and
    // gets the general text, and the last has status 200 but lacks parts such as the fields, so it
    // is reported as an unreadable file.
    QTest::newRow("refused") << 422
                             << QByteArray(R"({"message":"This looks like an Excel workbook. Save it as CSV."})")
                             << "This looks like an Excel workbook. Save it as CSV.";
    QTest::newRow("refused without a message") << 500 << QByteArray("oops")
                                               << "Something went wrong. Please try again.";
    QTest::newRow("reply that does not parse") << 200 << QByteArray(R"({"headers":["A"],"totalRows":1.0})")
                                               << "Could not read that file.";
}

void ImportWizardTest::failedPreviewStaysOnFirstStep()
{
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(QString, shown);
    ImportWizardFixture f(status, reply);
    f.open();
    f.click("chooseFileButton");
    QTRY_COMPARE(f.shownError(), shown);
    QCOMPARE(f.sheet->step(), Step::pickFile);
    QVERIFY(!f.sheet->isBusy());
    QVERIFY(f.child<QPushButton>("chooseFileButton")->isEnabled());
    QVERIFY(!f.child<QWidget>("pickSpinner")->isVisible());
}

void ImportWizardTest::previewShowsEveryColumn()
{
    // Three headers but a sample row of two cells, with one header blank. Column 2 has no sample,
    // so its text is empty and no sample label is created at all.
    ImportWizardFixture f(200, R"({"headers":["Name","","Price"],"sampleRows":[["Tea","x"]],"totalRows":12,
        "fields":[{"key":"name","label":"Name","required":true},{"key":"sku","label":"SKU","required":false}],
        "suggestedMapping":{}})");
    f.toMatchStep();
    QCOMPARE(f.child<QLabel>("mapSummary")->text(),
             QStringLiteral("12 row(s) found in stock.csv. For each column, pick which field it should fill in -- or "
                            "leave it as \"Don't import\" to skip it."));
    const QList<ColumnMappingRow *> rows = f.rows();
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0]->headerText(), QStringLiteral("Name"));
    QCOMPARE(rows[1]->headerText(), QStringLiteral("(blank column)"));
    QCOMPARE(rows[0]->sampleText(), QStringLiteral("Tea"));
    QCOMPARE(rows[2]->sampleText(), QString());
    QVERIFY(!rows[2]->findChild<QLabel *>(QStringLiteral("columnSample")));
    QComboBox *box = rows[0]->dropDown();
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items.append(box->itemText(i));
    QCOMPARE(items, (QStringList{"Don't import", "Name *", "SKU"}));
    // An empty suggestion leaves every column out.
    QCOMPARE(f.selections(), (QStringList{"Don't import", "Don't import", "Don't import"}));
    QVERIFY(f.child<QPushButton>("backButton")->isEnabled());
    // Import stays enabled although the required Name has no column, because missing fields are
    // only checked when the button is pressed.
    QVERIFY(f.child<QPushButton>("importButton")->isEnabled());
}

void ImportWizardTest::suggestionKeepsOnlyColumnsAndFieldsThereAre()
{
    Json preview = previewJson();
    // With four columns the valid numbers are 0 to 3, so "9" is dropped, and "ghost" goes because
    // no field has that key. What remains is sent in the suggestion's order, 2 before 0.
    preview["suggestedMapping"] = Json::parse(R"({"9":"barcode","2":"sellingPrice","1":"ghost","0":"name"})");
    ImportWizardFixture f(200, QByteArray::fromStdString(preview.dump()));
    f.toMatchStep();
    QCOMPARE(f.selections(), (QStringList{"Name *", "Don't import", "Selling price *", "Don't import"}));
    f.click("importButton");
    QTRY_COMPARE(f.sheet->step(), Step::result);
    QCOMPARE(f.sentMapping(), QByteArray(R"({"2":"sellingPrice","0":"name"})"));
}

void ImportWizardTest::unmappedRequiredFieldsSendNothing()
{
    Json preview = previewJson();
    preview["suggestedMapping"] = Json::object({{"1", "sku"}});
    ImportWizardFixture f(200, QByteArray::fromStdString(preview.dump()));
    f.toMatchStep();
    // Drops the preview upload from the record, so the final count of 0 speaks only about Import
    // being pressed.
    f.server.clearRequests();
    f.click("importButton");
    QCOMPARE(f.shownError(), QStringLiteral("Map a column to: Name, Selling price."));
    QVERIFY(!f.sheet->isBusy());
    QVERIFY(f.choose(0, QStringLiteral("Name *")));
    f.click("importButton");
    // The message is worked out anew at each press: with Name mapped, only Selling price is still
    // named.
    QCOMPARE(f.shownError(), QStringLiteral("Map a column to: Selling price."));
    QCOMPARE(f.server.requestCount(), 0);
}

// A field can fill from one column at most. The column that holds it keeps it enabled in its own
// list, the other columns see it disabled, and choosing "Don't import" releases it for all four.
void ImportWizardTest::fieldTakenByOneColumnIsDisabledElsewhere()
{
    Json preview = previewJson();
    preview["suggestedMapping"] = Json::object();
    ImportWizardFixture f(200, QByteArray::fromStdString(preview.dump()));
    f.toMatchStep();
    const QString unit = QStringLiteral("Unit");
    QVERIFY(f.choose(0, unit));
    QVERIFY(f.enabled(0, unit));
    for (int column : {1, 2, 3})
        QVERIFY(!f.enabled(column, unit));
    QVERIFY(!f.choose(3, unit));
    QVERIFY(f.enabled(3, QStringLiteral("SKU")));

    QVERIFY(f.choose(0, QStringLiteral("Don't import")));
    for (int column : {0, 1, 2, 3})
        QVERIFY(f.enabled(column, unit));
    QVERIFY(f.choose(3, unit));
    QCOMPARE(f.selections(), (QStringList{"Don't import", "Don't import", "Don't import", "Unit"}));
}

void ImportWizardTest::backKeepsChoicesAndPickingAgainRestoresTheSuggestion()
{
    ImportWizardFixture f;
    f.toMatchStep();
    QVERIFY(f.choose(0, QStringLiteral("Don't import")));
    QVERIFY(f.choose(3, QStringLiteral("Unit")));
    f.click("importButton");
    QCOMPARE(f.shownError(), QStringLiteral("Map a column to: Name."));

    f.click("backButton");
    QCOMPARE(f.sheet->step(), Step::pickFile);
    // Going back carries the error along to the first step's label, where it stays until a new
    // preview succeeds.
    QCOMPARE(f.shownError(), QStringLiteral("Map a column to: Name."));
    // What was matched is still there when the user comes back without picking.
    QCOMPARE(f.selections(), (QStringList{"Don't import", "SKU", "Selling price *", "Unit"}));

    f.click("chooseFileButton");
    QTRY_COMPARE(f.sheet->step(), Step::mapFields);
    QVERIFY(f.shownError().isEmpty());
    // The second preview brings the suggestion back in full: Name returns to column 0, and the
    // user's Unit on column 3 is gone.
    QCOMPARE(f.selections(), (QStringList{"Name *", "SKU", "Selling price *", "Don't import"}));
    QCOMPARE(f.requestsTo("/import/products/preview"), 2);
}

void ImportWizardTest::sentMappingFollowsFirstChoices_data()
{
    QTest::addColumn<QStringList>("choices"); // column:label, in order
    QTest::addColumn<QByteArray>("sent");
    QTest::newRow("as suggested") << QStringList{} << QByteArray(R"({"2":"sellingPrice","0":"name","1":"sku"})");
    QTest::newRow("suggested column left out")
        << QStringList{"1:Don't import"} << QByteArray(R"({"2":"sellingPrice","0":"name"})");
    // Column 1 had its place from the suggestion and keeps it while set to "Don't import". It is
    // therefore sent before column 3, though Barcode was chosen after Unit; re-adding it at the
    // end would give 2, 0, 3, 1.
    QTest::newRow("user's columns after the suggestion, in first-set order")
        << QStringList{"3:Unit", "1:Don't import", "1:Barcode"}
        << QByteArray(R"({"2":"sellingPrice","0":"name","1":"barcode","3":"unit"})");
    QTest::newRow("a column changed twice keeps its place")
        << QStringList{"3:Barcode", "1:Don't import", "3:Don't import", "1:SKU", "3:Unit"}
        << QByteArray(R"({"2":"sellingPrice","0":"name","1":"sku","3":"unit"})");
}

void ImportWizardTest::sentMappingFollowsFirstChoices()
{
    QFETCH(QStringList, choices);
    QFETCH(QByteArray, sent);
    ImportWizardFixture f;
    f.toMatchStep();
    for (const QString &choice : choices)
        QVERIFY2(f.choose(choice.section(':', 0, 0).toInt(), choice.section(':', 1)), qPrintable(choice));
    f.click("importButton");
    QTRY_COMPARE(f.sheet->step(), Step::result);
    QCOMPARE(f.sentMapping(), sent);
    // The result step appears only after the import was answered, so the last request is that
    // import. Its second part must carry the picked file's name and bytes unchanged.
    const RecordedRequest upload = f.server.lastRequest();
    QCOMPARE(upload.parts.at(1).fileName, QStringLiteral("stock.csv"));
    QCOMPARE(upload.parts.at(1).content, f.files->fileToOpen->content);
}

void ImportWizardTest::failedImportStaysOnMatchStep_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("shown");
    QTest::newRow("refused") << 422 << QByteArray(R"({"message":"The file has no column 9"})")
                             << "The file has no column 9";
    // Success by status but not a complete report, so the sheet treats it as a failure with its
    // own text instead of showing a result.
    QTest::newRow("reply that does not parse") << 200 << QByteArray(R"({"created":1})") << "Import failed.";
}

void ImportWizardTest::failedImportStaysOnMatchStep()
{
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(QString, shown);
    ImportWizardFixture f(200, {}, status, reply);
    f.toMatchStep();
    f.click("importButton");
    QTRY_COMPARE(f.shownError(), shown);
    QCOMPARE(f.sheet->step(), Step::mapFields);
    QVERIFY(!f.sheet->isBusy());
    // A failure must not cost the user their matching: the choices stand and Import can be pressed
    // again without another preview.
    QCOMPARE(f.selections(), (QStringList{"Name *", "SKU", "Selling price *", "Don't import"}));
    QVERIFY(f.child<QPushButton>("importButton")->isEnabled());
}

void ImportWizardTest::triedAgainImportKeepsItsKey_data()
{
    QTest::addColumn<bool>("otherFile");
    QTest::newRow("Import pressed again") << false;
    QTest::newRow("a file picked again") << true;
}

// An import refused or lost is tried again under the same key, so the back-end imports its rows
// once; picking a file again starts another import, with a key of its own.
void ImportWizardTest::triedAgainImportKeepsItsKey()
{
    QFETCH(bool, otherFile);
    const QByteArray refusal = R"({"message":"A file can have at most 10,000 rows."})";
    ImportWizardFixture f(200, {}, 422, refusal);
    f.toMatchStep();
    f.click("importButton");
    QTRY_COMPARE(f.shownError(), QStringLiteral("A file can have at most 10,000 rows."));

    // From here on the import succeeds, as this reply takes the place of the refusal set up by the
    // fixture.
    f.server.onJson("POST", "/import/products", 200, reportJson);
    if (otherFile) {
        f.click("backButton");
        QTRY_COMPARE(f.sheet->step(), Step::pickFile);
        // The dialog returns the same stock.csv with the same bytes, so a new key can only come
        // from the act of picking, not from different content.
        f.click("chooseFileButton");
        QTRY_COMPARE(f.sheet->step(), Step::mapFields);
    }
    f.click("importButton");
    QTRY_COMPARE(f.sheet->step(), Step::result);

    QList<QByteArray> keys;
    for (const RecordedRequest &r : f.server.requests()) {
        if (r.path == QLatin1String("/import/products"))
            keys.append(r.header("Idempotency-Key"));
    }
    QCOMPARE(keys.size(), 2);
    QVERIFY(!keys.at(0).isEmpty());
    // Two imports were sent, the refused one and the repeat. Their keys must be equal exactly when
    // no file was picked in between.
    QCOMPARE(keys.at(1) == keys.at(0), !otherFile);
}

void ImportWizardTest::reportIsReturnedHoweverTheSheetCloses_data()
{
    QTest::addColumn<bool>("byDone");
    QTest::newRow("Done") << true;
    QTest::newRow("Escape") << false;
}

void ImportWizardTest::reportIsReturnedHoweverTheSheetCloses()
{
    QFETCH(bool, byDone);
    ImportWizardFixture f;
    f.toMatchStep();
    f.click("importButton");
    QTRY_COMPARE(f.sheet->step(), Step::result);
    QCOMPARE(f.child<QLabel>("resultSummary")->text(), QStringLiteral("5 created, 2 updated, 1 failed out of 8 row(s)."));
    QVERIFY(f.child<QLabel>("errorsHeading")->isVisible());
    QCOMPARE(f.child<QLabel>("errorsHeading")->text(), QStringLiteral("What went wrong"));
    QStringList lines;
    for (QLabel *line : f.sheet->findChildren<QLabel *>(QStringLiteral("rowError")))
        lines.append(line->text());
    QCOMPARE(lines, (QStringList{"Row 3: Price must be a number", "Row 7: Unit \"dozen\" not found"}));
    // Showing the report does not end the task. It finishes only when the sheet closes, and by
    // then both ways of closing must hand over the same report.
    QVERIFY(!f.outcome->finished);

    if (byDone)
        f.click("doneButton");
    else
        QTest::keyClick(f.child<QPushButton>("doneButton"), Qt::Key_Escape);
    QTRY_VERIFY(f.outcome->finished);
    QVERIFY(f.outcome->value->has_value());
    QCOMPARE(**f.outcome->value, ImportResult::fromJson(parseJson(reportJson)));
    // One route left is the home screen, so the sheet is gone.
    QCOMPARE(f.window.navigator()->routeCount(), 1);
}

// Leaving from the match step is a plain cancel: a preview has been made, but the caller gets no
// result and nothing was imported.
void ImportWizardTest::closingBeforeAnImportReturnsNone()
{
    ImportWizardFixture f;
    f.toMatchStep();
    QTest::keyClick(f.child<QPushButton>("backButton"), Qt::Key_Escape);
    QTRY_VERIFY(f.outcome->finished);
    QVERIFY(!f.outcome->value->has_value());
    QCOMPARE(f.requestsTo("/import/products"), 0);
}

void ImportWizardTest::runningImportCannotBeDismissedOrRepeated()
{
    ImportWizardFixture f;
    f.holdImport = true;
    f.toMatchStep();
    QPushButton *import = f.child<QPushButton>("importButton");
    // A double click and another click stand for an impatient user. The first press starts the
    // import, and the ones after it must find the button disabled.
    QTest::mouseDClick(import, Qt::LeftButton);
    QTest::mouseClick(import, Qt::LeftButton);
    // One handler waiting at the gate proves that the import has reached the server and is still
    // unanswered, which is the state the next checks need.
    QTRY_COMPARE(f.gate.waiting(), 1);
    QVERIFY(f.sheet->isBusy());
    QVERIFY(!import->isEnabled());
    QVERIFY(qobject_cast<BusyButton *>(import)->isBusy());
    QVERIFY(!f.child<QPushButton>("backButton")->isEnabled());

    QTest::keyClick(import, Qt::Key_Escape);
    // Home and sheet make two routes, so Escape was ignored while the import was running.
    QCOMPARE(f.window.navigator()->routeCount(), 2);

    f.gate.open();
    QTRY_COMPARE(f.sheet->step(), Step::result);
    // Counted after the reply, so a second import started by the extra clicks would show up here
    // as 2.
    QCOMPARE(f.requestsTo("/import/products"), 1);
    QVERIFY(!f.outcome->finished);
}

// The same protection applies to choosing a file: extra clicks must neither open the dialog again
// nor upload twice, and Escape must not close the sheet while the preview is running.
void ImportWizardTest::runningPreviewCannotBeRepeated()
{
    ImportWizardFixture f;
    f.holdPreview = true;
    f.open();
    QPushButton *choose = f.child<QPushButton>("chooseFileButton");
    QTest::mouseDClick(choose, Qt::LeftButton);
    QTest::mouseClick(choose, Qt::LeftButton);
    QTRY_COMPARE(f.gate.waiting(), 1);
    QVERIFY(!choose->isEnabled());
    QVERIFY(f.child<QWidget>("pickSpinner")->isVisible());
    QTest::keyClick(choose, Qt::Key_Escape);
    QCOMPARE(f.window.navigator()->routeCount(), 2);

    f.gate.open();
    QTRY_COMPARE(f.sheet->step(), Step::mapFields);
    QCOMPARE(f.requestsTo("/import/products/preview"), 1);
    QCOMPARE(f.files->openRequests.size(), 1);
}

TESSALY_TEST(ImportWizardTest)
