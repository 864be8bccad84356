#include "bulk_invoice_export_test.h"

#include "bills_session.h"

#include "core/billing/bills_list_controller.h"
#include "features/billing/bill_list_model.h"
#include "features/billing/bills_list_screen.h"
#include "platform/ui/snack_bar.h"
#include "support/bill_json.h"
#include "support/inspected_pdf.h"
#include "support/server_gate.h"
#include "support/test_main.h"
#include "ui/widgets/confirm_dialog.h"

#include <httplib.h>

#include <zip.h>

#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <atomic>
#include <map>
#include <mutex>
#include <regex>
#include <thread>

namespace {

Json invoiceJson(const std::string &id, const std::string &number)
{
    return Json{{"bill", billJson(id, number)},
                {"organization",
                 {{"name", "Sharma General Store"},
                  {"address", nullptr},
                  {"phone", nullptr},
                  {"email", nullptr},
                  {"gstin", nullptr},
                  {"logoUrl", nullptr},
                  {"invoiceTheme", "classic"}}},
                {"customer", nullptr}};
}

// The entries of a ZIP archive, read back with the library that wrote it.
std::map<QString, QByteArray> unzip(const QByteArray &bytes)
{
    std::map<QString, QByteArray> entries;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    zip_t *archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (!archive) {
        zip_source_free(source);
        return entries;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, zip_uint64_t(i), 0, &stat);
        QByteArray data(qsizetype(stat.size), '\0');
        zip_file_t *file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        zip_fread(file, data.data(), stat.size);
        zip_fclose(file);
        entries[QString::fromUtf8(stat.name)] = data;
    }
    zip_close(archive);
    zip_error_fini(&error);
    return entries;
}

// The bills list over `count` matching bills b1 … bN (numbered INV-1 …), paged as the back-end
// pages them (50 by default). Invoices answer 200, or the statuses queued for a bill first; the
// invoices of bills from holdFrom on wait for the gate.
struct BulkInvoiceExportFixture {
    // What the server's handlers read, kept alive until the server has stopped.
    std::mutex mutex;
    std::atomic<int> count;
    std::atomic<int> total = -1; // the total the pages claim; -1: count
    std::map<std::string, std::vector<int>> statuses;
    std::map<std::string, int> delaysMs;
    std::atomic<int> holdFrom = 0; // 0: none held
    std::atomic<int> inFlight = 0;
    std::atomic<int> mostInFlight = 0;
    TestServer server;
    ServerGate gate;
    BillsSession session{server};
    BillsListScreen *screen = nullptr;

    explicit BulkInvoiceExportFixture(int bills, const QByteArray &rights = billingManageRights)
        : count(bills)
    {
        session.signIn(rights);
        server.on("GET", "/bills", [this](const httplib::Request &req, httplib::Response &res) {
            std::lock_guard lock(mutex);
            const int page = req.has_param("page") ? std::stoi(req.get_param_value("page")) : 1;
            const int size = req.has_param("pageSize") ? std::stoi(req.get_param_value("pageSize")) : 50;
            const int first = (page - 1) * size + 1;
            const int shown = std::max(0, std::min(size, count - first + 1));
            res.set_content(billPageJson(first, shown, total < 0 ? count.load() : total.load()), "application/json");
        });
        server.setFallback([this](const httplib::Request &req, httplib::Response &res) {
            static const std::regex invoice(R"(/bills/b([0-9]+)/invoice)");
            std::smatch m;
            if (!std::regex_match(req.path, m, invoice)) {
                res.status = 404;
                return;
            }
            const int bill = std::stoi(m[1].str());
            const bool hold = holdFrom > 0 && bill >= holdFrom;
            int status = 200;
            int delayMs = 0;
            {
                std::lock_guard lock(mutex);
                std::vector<int> &queued = statuses["b" + m[1].str()];
                if (!queued.empty()) {
                    status = queued.front();
                    queued.erase(queued.begin());
                }
                delayMs = delaysMs["b" + m[1].str()];
            }
            const int now = ++inFlight;
            for (int most = mostInFlight; now > most && !mostInFlight.compare_exchange_weak(most, now);) {
            }
            if (hold)
                gate.wait();
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            --inFlight;
            res.status = status;
            res.set_content(status == 200 ? invoiceJson("b" + m[1].str(), "INV-" + m[1].str()).dump()
                                          : status == 429 ? R"({"message":"Slow down."})" : R"({"message":"Bill not found."})",
                            "application/json");
        });
        screen = new BillsListScreen(session.store());
        session.show(screen);
        QTRY_VERIFY(screen->controller());
        QTRY_VERIFY(!screen->controller()->isLoading());
    }

    QPushButton *button(const QString &name) const { return screen->findChild<QPushButton *>(name); }

    QString snack() const
    {
        SnackBar *bar = session.navigator()->snackBar();
        return bar && bar->isVisible() ? bar->text() : QString();
    }

    ConfirmDialog *question() const { return qobject_cast<ConfirmDialog *>(session.navigator()->topContent()); }

    // The header's "Download PDF", its question answered with "Download"; returns once the
    // export has started (or already ended with its message).
    void downloadAll()
    {
        button(QStringLiteral("downloadAllButton"))->click();
        QTRY_VERIFY(question());
        question()->confirmButton()->click();
        QTRY_VERIFY(screen->isDownloading() || !snack().isEmpty());
    }

    QWidget *progressDialog() const
    {
        QWidget *top = session.navigator()->topContent();
        return top && top->objectName() == QLatin1String("preparingPdfDialog") ? top : nullptr;
    }

    int invoiceFetches() const
    {
        int fetches = 0;
        for (const RecordedRequest &r : server.requests())
            fetches += r.path.endsWith("/invoice") ? 1 : 0;
        return fetches;
    }

    // The retry wait the export is in, or 0.
    int exportWait() const
    {
        for (const int interval : session.clock.activeIntervals()) {
            if (interval == 3000 || interval == 8000 || interval == 15000 || interval == 30000)
                return interval;
        }
        return 0;
    }

    // Lets the clock run through every wait of the export until it ends; the waits, in order.
    QList<int> runToTheEnd()
    {
        QList<int> waits;
        for (;;) {
            const auto waiting = [this] { return !screen->isDownloading() || exportWait() > 0; };
            // Generous: a sanitized build takes a while over a 150-page document.
            if (!QTest::qWaitFor(waiting, 120000) || !screen->isDownloading())
                return waits;
            const int wait = exportWait();
            waits << wait;
            session.clock.advance(wait);
        }
    }
};

} // namespace

// One bill: its own number names the file, and nothing waits after the only fetch.
void BulkInvoiceExportTest::oneSelectedBillIsSavedUnderItsNumber()
{
    BulkInvoiceExportFixture f(3);
    f.screen->model()->setSelected(QStringLiteral("b2"), true);
    f.button(QStringLiteral("downloadSelectedButton"))->click();
    QVERIFY(f.runToTheEnd().isEmpty());
    QCOMPARE(f.session.fileDialogs.saveRequests, QList<QString>{"INV-2.pdf"});
    QCOMPARE(InspectedPdf(f.session.fileDialogs.saved[0].bytes).pageCount(), 1);
    QCOMPARE(f.snack(), "1 bill(s) downloaded as one PDF.");
    QVERIFY(f.screen->model()->selectedIds().isEmpty());
    QVERIFY(!f.progressDialog());
}

void BulkInvoiceExportTest::billsAreSplitIntoDocuments_data()
{
    QTest::addColumn<int>("bills");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("message");
    QTest::newRow("150: one document") << 150 << "Bills (150).pdf" << QStringList{}
                                       << "150 bill(s) downloaded as one PDF.";
    QTest::newRow("151: two documents in a zip")
        << 151 << "Bills (151 bills, 2 files).zip" << QStringList{"Bills (1-150).pdf", "Bills (151-151).pdf"}
        << "151 bills downloaded as 2 PDFs in one zip file.";
}

void BulkInvoiceExportTest::billsAreSplitIntoDocuments()
{
    QFETCH(int, bills);
    QFETCH(QString, fileName);
    QFETCH(QStringList, entries);
    QFETCH(QString, message);
    BulkInvoiceExportFixture f(bills);
    f.holdFrom = 1;
    f.downloadAll();
    QTRY_VERIFY(f.progressDialog());
    QVERIFY(!f.button(QStringLiteral("downloadAllButton"))->isEnabled());
    QTRY_COMPARE(f.gate.waiting(), 4);
    f.gate.open();
    const QList<int> waits = f.runToTheEnd();
    QVERIFY(waits.isEmpty());
    QCOMPARE(f.mostInFlight.load(), 4);
    QCOMPARE(f.invoiceFetches(), bills);
    QCOMPARE(f.session.fileDialogs.saveRequests, QList<QString>{fileName});
    QCOMPARE(f.snack(), message);
    QVERIFY(f.button(QStringLiteral("downloadAllButton"))->isEnabled());
    const QByteArray saved = f.session.fileDialogs.saved[0].bytes;
    if (entries.isEmpty()) {
        QCOMPARE(InspectedPdf(saved).pageCount(), bills);
        return;
    }
    const std::map<QString, QByteArray> zipped = unzip(saved);
    QCOMPARE(int(zipped.size()), int(entries.size()));
    QCOMPARE(InspectedPdf(zipped.at(entries[0])).pageCount(), 150);
    QCOMPARE(InspectedPdf(zipped.at(entries[1])).pageCount(), bills - 150);
}

void BulkInvoiceExportTest::tooManyRequestsAreRetried_data()
{
    QTest::addColumn<QString>("bill");
    QTest::addColumn<QList<int>>("statuses");
    QTest::addColumn<QList<int>>("waits");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("message");
    QTest::newRow("429 four times, then served")
        << "b1" << QList<int>{429, 429, 429, 429} << QList<int>{3000, 8000, 15000, 30000} << "Bills (2).pdf"
        << "2 bill(s) downloaded as one PDF.";
    QTest::newRow("429 five times: stops") << "b1" << QList<int>{429, 429, 429, 429, 429}
                                           << QList<int>{3000, 8000, 15000, 30000} << ""
                                           << "Stopped at bill INV-1: Slow down.";
    QTest::newRow("404: stops at once") << "b1" << QList<int>{404} << QList<int>{} << ""
                                        << "Stopped at bill INV-1: Bill not found.";
    // The second bill was asked for beside the first: the first still makes the file.
    QTest::newRow("404 of the second: the first is kept")
        << "b2" << QList<int>{404} << QList<int>{} << "INV-1.pdf"
        << "Stopped at bill INV-2: Bill not found. 1 bill(s) downloaded as one PDF.";
}

void BulkInvoiceExportTest::tooManyRequestsAreRetried()
{
    QFETCH(QString, bill);
    QFETCH(QList<int>, statuses);
    QFETCH(QList<int>, waits);
    QFETCH(QString, fileName);
    QFETCH(QString, message);
    BulkInvoiceExportFixture f(2);
    f.statuses[bill.toStdString()] = std::vector<int>(statuses.begin(), statuses.end());
    f.screen->model()->setSelected(QStringLiteral("b1"), true);
    f.screen->model()->setSelected(QStringLiteral("b2"), true);
    f.button(QStringLiteral("downloadSelectedButton"))->click();
    QCOMPARE(f.runToTheEnd(), waits);
    QCOMPARE(f.session.fileDialogs.saveRequests, fileName.isEmpty() ? QList<QString>{} : QList<QString>{fileName});
    QCOMPARE(f.snack(), message);
    // The selection is emptied whatever became of the export.
    QVERIFY(f.screen->model()->selectedIds().isEmpty());
}

// Cancel aborts the requests in flight at once; the bills fetched before the first missing one
// are offered.
void BulkInvoiceExportTest::cancelKeepsWhatWasFetched()
{
    {
        BulkInvoiceExportFixture f(5);
        f.holdFrom = 1;
        f.downloadAll();
        QTRY_VERIFY(f.progressDialog());
        QTRY_COMPARE(f.gate.waiting(), 4);
        QCOMPARE(f.progressDialog()->findChild<QLabel *>(QStringLiteral("exportProgressText"))->text(),
                 "Fetching bill 0 of 5...");
        f.progressDialog()->findChild<QPushButton *>(QStringLiteral("cancelExportButton"))->click();
        QTRY_VERIFY(!f.screen->isDownloading());
        f.gate.open();
        QVERIFY(f.session.fileDialogs.saveRequests.isEmpty());
        QCOMPARE(f.snack(), QString());
        QVERIFY(!f.progressDialog());
    }

    // b1 and b2 are in, b3 to b5 still out.
    BulkInvoiceExportFixture f(5);
    f.holdFrom = 3;
    f.downloadAll();
    QTRY_COMPARE(f.gate.waiting(), 3);
    QTRY_COMPARE(f.progressDialog()->findChild<QLabel *>(QStringLiteral("exportProgressText"))->text(),
                 "Fetching bill 2 of 5...");
    f.progressDialog()->findChild<QPushButton *>(QStringLiteral("cancelExportButton"))->click();
    QTRY_VERIFY(!f.screen->isDownloading());
    QCOMPARE(f.session.fileDialogs.saveRequests, QList<QString>{"Bills (2).pdf"});
    QCOMPARE(InspectedPdf(f.session.fileDialogs.saved[0].bytes).pageCount(), 2);
    QCOMPARE(f.snack(), "2 bill(s) downloaded as one PDF.");
}

// Four invoices are asked for at a time, never a fifth; a slow first one still leads the file.
void BulkInvoiceExportTest::fourFetchesRunAtATimeInTheBillsOrder()
{
    BulkInvoiceExportFixture f(5);
    f.holdFrom = 1;
    f.delaysMs["b1"] = 300;
    f.downloadAll();
    QTRY_COMPARE(f.gate.waiting(), 4);
    QCOMPARE(f.invoiceFetches(), 4);
    f.gate.open();
    QVERIFY(f.runToTheEnd().isEmpty());
    QCOMPARE(f.mostInFlight.load(), 4);
    QCOMPARE(f.session.fileDialogs.saveRequests, QList<QString>{"Bills (5).pdf"});
    const InspectedPdf pdf(f.session.fileDialogs.saved[0].bytes);
    QCOMPARE(pdf.pageCount(), 5);
    for (int page = 0; page < 5; ++page)
        QVERIFY2(pdf.pageText(page).contains(QStringLiteral("INV-%1").arg(page + 1)), qPrintable(pdf.pageText(page)));
}

// Exporting the whole list says how many bills that is, by the back-end's count, before any
// request; Cancel there starts nothing.
void BulkInvoiceExportTest::exportingTheListAsksFirst()
{
    BulkInvoiceExportFixture f(60);
    QCOMPARE(f.screen->controller()->count(), 50);
    f.button(QStringLiteral("downloadAllButton"))->click();
    ConfirmDialog *question = nullptr;
    QTRY_VERIFY((question = f.question()));
    QVERIFY(!f.screen->isDownloading());
    const QStringList texts = [question] {
        QStringList all;
        for (const QLabel *label : question->findChildren<QLabel *>())
            all << label->text();
        return all;
    }();
    QVERIFY2(texts.join(QLatin1Char(' ')).contains(QStringLiteral("all 60 bill(s)")), qPrintable(texts.join(QLatin1Char('|'))));
    const int requestsBefore = f.server.requestCount();
    question->cancelButton()->click();
    QTRY_VERIFY(!f.question());
    QVERIFY(!f.progressDialog());
    QVERIFY(!f.screen->isDownloading());
    QVERIFY(f.button(QStringLiteral("downloadAllButton"))->isEnabled());
    QCOMPARE(f.server.requestCount(), requestsBefore);
}

// A bill that moved between pages leaves the export short of the count: it says so.
void BulkInvoiceExportTest::aShortfallIsReported()
{
    BulkInvoiceExportFixture f(2);
    f.total = 3;
    f.downloadAll();
    f.runToTheEnd();
    QCOMPARE(f.session.fileDialogs.saveRequests, QList<QString>{"Bills (2).pdf"});
    QCOMPARE(f.snack(), "Exported 2 of 3 bills.");
}

void BulkInvoiceExportTest::nothingMatchingExportsNothing()
{
    BulkInvoiceExportFixture f(2);
    f.count = 0;
    f.downloadAll();
    QTRY_COMPARE(f.snack(), "No bills to export.");
    QVERIFY(!f.screen->isDownloading());
    QCOMPARE(f.invoiceFetches(), 0);
}

// The screen goes while the save dialog's loop runs (a section switched, a sign-in that ended),
// and the export it owned with it: the file the user saved stays saved, and nothing of the screen
// or the export is read when the dialog returns.
void BulkInvoiceExportTest::screenGoneUnderTheSaveDialogIsLeftAlone()
{
    BulkInvoiceExportFixture f(3);
    const QPointer<BillsListScreen> screen = f.screen;
    f.session.fileDialogs.whileOpen = [screen] { delete screen.data(); };
    f.screen->model()->setSelected(QStringLiteral("b1"), true);
    f.screen->model()->setSelected(QStringLiteral("b3"), true);
    f.button(QStringLiteral("downloadSelectedButton"))->click();
    QTRY_VERIFY(screen.isNull());
    QCOMPARE(f.session.fileDialogs.saveRequests, QList<QString>{"Bills (2).pdf"});
    QCOMPARE(InspectedPdf(f.session.fileDialogs.saved[0].bytes).pageCount(), 2);
    QCoreApplication::processEvents();
    QCOMPARE(f.snack(), QString());
}

// Exporting hands out every customer's data: view rights do not reach it.
void BulkInvoiceExportTest::onlyManagersExport()
{
    BulkInvoiceExportFixture f(2, billingViewRights);
    f.screen->model()->setSelected(QStringLiteral("b1"), true);
    QVERIFY(!f.button(QStringLiteral("downloadAllButton")));
    QVERIFY(!f.button(QStringLiteral("downloadSelectedButton")));
    QVERIFY(f.button(QStringLiteral("clearSelectionButton"))->isVisible());
}

TESSALY_TEST(BulkInvoiceExportTest)
