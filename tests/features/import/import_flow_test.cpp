#include "import_flow_test.h"

#include "core/api/resilient_client_io.h"
#include "core/api/shared_network_access.h"
#include "core/auth/auth_controller.h"
#include "ui/shell/auth_scope.h"
#include "dev_backend/dev_backend.h"
#include "features/import/column_mapping_row.h"
#include "features/import/import_wizard_sheet.h"
#include "platform/ui/main_window.h"
#include "platform/ui/navigator.h"

#include "support/fake_file_dialogs.h"
#include "support/in_memory_secure_store.h"
#include "support/manual_clock.h"
#include "support/task_runner.h"
#include "support/test_store_session.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

using Step = ImportWizardSheet::Step;

// The demo store's owner, signed in on the in-process back-end, with the sheet open over a screen.
struct Flow {
    std::unique_ptr<devbackend::DevBackend> backend;
    QString baseUrl;
    InMemorySecureStore store;
    ManualClock clock;
    std::unique_ptr<AuthController> auth;
    std::unique_ptr<TestStoreSession> doubles;
    FakeFileDialogs *files = nullptr;
    MainWindow window{clock};
    QWidget *screen = new QWidget;
    std::shared_ptr<TaskOutcome<std::optional<ImportResult>>> outcome;
    ImportWizardSheet *sheet = nullptr;

    Flow()
    {
        devbackend::DemoStore demo = devbackend::DemoStore::withDemoData();
        demo.accessTokens["owner"] = {"usr_1", "org_1", std::chrono::system_clock::now() + std::chrono::hours(1)};
        backend = std::make_unique<devbackend::DevBackend>(std::move(demo));
        backend->setLogger([](const std::string &) {});
        baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(backend->start());
        store.values[AuthController::accessTokenKey] = QStringLiteral("owner");
        store.values[AuthController::refreshTokenKey] = QStringLiteral("unused");
        auth = std::make_unique<AuthController>(AuthRepository(ApiClient(createResilientClient(), baseUrl)), store);
        runTask(auth->bootstrap());
        window.navigator()->setHome(new AuthScope(*auth, screen));
        window.show();

        doubles = std::make_unique<TestStoreSession>(*auth, clock, baseUrl);
        files = &doubles->fileDialogs;
        outcome = startTask(
            showImportWizardSheet(screen, doubles->session, QStringLiteral("products"), QStringLiteral("Products")));
        sheet = qobject_cast<ImportWizardSheet *>(window.navigator()->topContent());
    }

    ~Flow()
    {
        window.navigator()->clearRoutes();
        sharedNetworkAccessManager().clearConnectionCache();
        backend->stop();
    }

    void pick(const QString &name, const QByteArray &content)
    {
        files->fileToOpen = OpenedFile{name, content};
        QTest::mouseClick(sheet->findChild<QPushButton *>(QStringLiteral("chooseFileButton")), Qt::LeftButton);
    }

    QString text(const char *label) const
    {
        return sheet->findChild<QLabel *>(QString::fromLatin1(label))->text();
    }
};

QByteArray sampleFile()
{
    QFile file(QStringLiteral(TESSALY_SAMPLES_DIR "/products-import.csv"));
    if (!file.open(QIODevice::ReadOnly))
        qWarning("the sample file cannot be read");
    return file.readAll();
}

} // namespace

void ImportFlowTest::sampleFileImportsProducts()
{
    Flow f;
    QVERIFY(f.sheet);
    f.pick(QStringLiteral("products-import.csv"), sampleFile());
    QTRY_COMPARE(f.sheet->step(), Step::mapFields);
    QVERIFY(f.text("mapSummary").startsWith(QStringLiteral("5 row(s) found in products-import.csv.")));
    const QList<ColumnMappingRow *> rows = f.sheet->findChildren<ColumnMappingRow *>();
    QCOMPARE(rows.size(), 10);
    QCOMPARE(rows[0]->headerText(), QStringLiteral("Item Name"));
    QCOMPARE(rows[0]->sampleText(), QStringLiteral("Kissan Mixed Fruit Jam, 500g"));
    QCOMPARE(rows[0]->dropDown()->currentText(), QStringLiteral("Name *"));
    QCOMPARE(rows[6]->dropDown()->currentText(), QStringLiteral("Selling price *"));

    QTest::mouseClick(f.sheet->findChild<QPushButton *>(QStringLiteral("importButton")), Qt::LeftButton);
    QTRY_COMPARE(f.sheet->step(), Step::result);
    QCOMPARE(f.text("resultSummary"), QStringLiteral("3 created, 1 updated, 1 failed out of 5 row(s)."));
    QCOMPARE(f.text("rowError"), QStringLiteral("Row 5: Selling price must be a number of 0 or more, not \"sixty\""));

    QTest::mouseClick(f.sheet->findChild<QPushButton *>(QStringLiteral("doneButton")), Qt::LeftButton);
    QTRY_VERIFY(f.outcome->finished);
    QVERIFY(f.outcome->value->has_value());
    QVERIFY((*f.outcome->value)->changedRecords());
    const std::unique_lock storeLock = f.backend->lockStore("org_1");
    const auto &products = f.backend->store().catalogs["org_1"].products;
    QCOMPARE(products.size(), std::size_t(43));
    QVERIFY(std::any_of(products.begin(), products.end(),
                        [](const auto &p) { return p.name == "Kissan Mixed Fruit Jam, 500g"; }));
}

void ImportFlowTest::workbookIsRefusedOnTheFirstStep()
{
    Flow f;
    f.pick(QStringLiteral("Stock.xlsx"), QByteArray("PK\x03\x04workbook", 12));
    QTRY_VERIFY(f.sheet->findChild<QLabel *>(QStringLiteral("pickError"))->isVisible());
    QVERIFY(f.text("pickError").contains(QStringLiteral("CSV only")));
    QCOMPARE(f.sheet->step(), Step::pickFile);
}

TESSALY_TEST(ImportFlowTest)
