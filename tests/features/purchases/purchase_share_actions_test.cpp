/*
 * Drives PurchaseShareActions against a test server and checks the save dialog, the print job, the
 * number of fetches and the snack bar message. Each test function builds a fresh fixture, sets
 * what the server and the fake services will answer, runs one action through runTask and then
 * reads the results. The served JSON and status are fixture members that the handler reads at
 * request time, so a test sets them after construction and before it starts the action.
 */
#include "purchase_share_actions_test.h"

#include "features/billing/bills_session.h"

#include "core/printing/print_preferences.h"
#include "features/purchases/purchase_share_actions.h"
#include "platform/ui/snack_bar.h"
#include "support/inspected_pdf.h"
#include "support/test_main.h"

#include <httplib.h>

namespace {

const QByteArray purchaseRights = R"({"purchases":"VIEW"})";

// The purchase p1 as served: supplier Lakeside Traders, one line, reference as given (none when
// null).
Json sharedPurchaseReply(const std::optional<QString> &reference)
{
    // The figures agree with each other: 2 × 100 gives the subtotal 200, 9 % of it is 18 for each
    // of the two taxes, and 200 + 18 + 18 makes 236. A change to one has to be carried into the
    // item below.
    Json json{{"id", "p1"},          {"supplierName", "Lakeside Traders"}, {"purchaseDate", "2025-03-04T20:00:00.000Z"},
              {"subtotal", 200},     {"cgstAmount", 18},                   {"sgstAmount", 18},
              {"igstAmount", 0},     {"grandTotal", 236}};
    // A null reference leaves the key out altogether, while an empty string is still sent as "".
    if (reference)
        json["referenceNumber"] = reference->toStdString();
    // The line total is the amount before tax, equal to the subtotal because there is one line.
    json["items"] = Json::array({Json{{"id", "i1"},
                                      {"productId", "prd_1"},
                                      {"productName", "Atta"},
                                      {"quantity", 2},
                                      {"purchaseRateAtPurchase", 100},
                                      {"cgstPercent", 9},
                                      {"sgstPercent", 9},
                                      {"igstPercent", 0},
                                      {"cgstAmount", 18},
                                      {"sgstAmount", 18},
                                      {"igstAmount", 0},
                                      {"lineTotal", 200}}});
    return json;
}

// A member who may only view purchases, a host page on the member's store session, and its share
// actions. p1 is served as `purchase`, or refused with 404 when `status` says so.
struct PurchaseShareActionsFixture {
    // What the server's handlers read, kept alive until the server has stopped.
    Json purchase = sharedPurchaseReply(QStringLiteral("PB-104"));
    int status = 200;
    TestServer server;
    // Built from the server, so it must be declared after it; being later, it is also destroyed
    // first.
    BillsSession session{server};
    QWidget *host = new QWidget;
    PurchaseShareActions *actions = nullptr;

    PurchaseShareActionsFixture()
    {
        session.signIn(purchaseRights);
        // The handler captures the fixture and reads status and purchase on each request. That
        // ties it to this object's address, so the fixture must not be copied or moved.
        server.on("GET", "/purchases/p1", [this](const httplib::Request &, httplib::Response &res) {
            res.status = status;
            res.set_content(status == 200 ? purchase.dump() : R"({"message":"Purchase not found."})",
                            "application/json");
        });
        session.show(host);
        actions = new PurchaseShareActions(host, session.store());
    }

    // An absent or hidden bar reads as an empty string, so a test can expect "" where nothing is
    // to be said.
    QString snack() const
    {
        SnackBar *bar = session.navigator()->snackBar();
        return bar && bar->isVisible() ? bar->text() : QString();
    }

    int fetches() const { return int(session.targets("GET", "/purchases/p1").size()); }

    void savePrinter(const QString &name)
    {
        PrintPreferencesStore::savePrinter(session.preferences, name, QStringLiteral("ipp://office"));
        // An empty name is removed rather than kept, which leaves a printer with an address but no
        // name, the case behind the "your printer" message.
        if (name.isEmpty())
            session.preferences.remove(QStringLiteral("printing.printerName"));
    }
};

} // namespace

void PurchaseShareActionsTest::savesUnderTheReferenceOrSupplier_data()
{
    // Optional, so that a missing reference and an empty one are separate rows; both fall back to
    // the supplier.
    QTest::addColumn<std::optional<QString>>("reference");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("reference") << std::optional<QString>("PB-104") << "PB-104.pdf";
    QTest::newRow("no reference: the supplier") << std::optional<QString>() << "Lakeside Traders.pdf";
    QTest::newRow("empty reference: the supplier") << std::optional<QString>("") << "Lakeside Traders.pdf";
    // A slash in the supplier's number must not make a folder of it.
    QTest::newRow("path separator") << std::optional<QString>("INV 12/A") << "INV 12_A.pdf";
}

void PurchaseShareActionsTest::savesUnderTheReferenceOrSupplier()
{
    QFETCH(std::optional<QString>, reference);
    QFETCH(QString, fileName);
    PurchaseShareActionsFixture f;
    f.purchase = sharedPurchaseReply(reference);
    runTask(f.actions->downloadPurchase(QStringLiteral("p1")));
    // Comparing the whole list also proves that the save dialog was asked for just once.
    QCOMPARE(f.session.fileDialogs.saveRequests, QList<QString>{fileName});
    QCOMPARE(f.snack(), QStringLiteral("Purchase PDF downloaded."));
    // Reads the bytes handed to the fake dialog, so the check is on the PDF itself and not only on
    // its name.
    const InspectedPdf pdf(f.session.fileDialogs.saved.first().bytes);
    QVERIFY(pdf.pageText(0).contains(QStringLiteral("Asha's Shop")));
    QVERIFY(pdf.pageText(0).contains(QStringLiteral("Lakeside Traders")));
}

void PurchaseShareActionsTest::saveAndShareReportOnlyWhatHappened_data()
{
    QTest::addColumn<bool>("share");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("message");
    // Sharing goes through the save dialog here too, hence a message about a download.
    QTest::newRow("shared") << true << 200 << false << "" << "Purchase PDF downloaded.";
    // A cancelled save dialog says nothing: nothing was saved.
    QTest::newRow("download cancelled") << false << 200 << true << "" << "";
    QTest::newRow("share cancelled") << true << 200 << true << "" << "";
    // The error text "Disk full" does not reach the user: the message is the action's own and
    // differs between saving and sharing.
    QTest::newRow("download write failed") << false << 200 << false << "Disk full" << "Could not save the PDF.";
    QTest::newRow("share write failed") << true << 200 << false << "Disk full" << "Could not share the purchase PDF.";
    // The fetch reports its own failure, and the action then ends without a second message.
    QTest::newRow("download of a purchase gone") << false << 404 << false << "" << "Purchase not found.";
    QTest::newRow("share of a purchase gone") << true << 404 << false << "" << "Purchase not found.";
}

void PurchaseShareActionsTest::saveAndShareReportOnlyWhatHappened()
{
    QFETCH(bool, share);
    QFETCH(int, status);
    QFETCH(bool, cancel);
    QFETCH(QString, failure);
    QFETCH(QString, message);
    PurchaseShareActionsFixture f;
    f.status = status;
    f.session.fileDialogs.cancelSave = cancel;
    f.session.fileDialogs.saveFailure = failure;
    if (share)
        runTask(f.actions->sharePurchase(QStringLiteral("p1")));
    else
        runTask(f.actions->downloadPurchase(QStringLiteral("p1")));
    QCOMPARE(f.snack(), message);
    // One fetch in every row, so a refused one is not tried again. The dialog opens only once the
    // purchase has arrived, so the 404 rows expect no save request.
    QCOMPARE(f.fetches(), 1);
    QCOMPARE(f.session.fileDialogs.saveRequests.size(), status == 200 ? 1 : 0);
}

void PurchaseShareActionsTest::printsOnTheSavedPrinter_data()
{
    QTest::addColumn<std::optional<QString>>("reference");
    QTest::addColumn<QString>("printerName");
    QTest::addColumn<bool>("blackAndWhite");
    // There are two ways to fail: printResult false is a job turned down, a failure text is an
    // error while printing. Each has its own message.
    QTest::addColumn<bool>("printResult");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("message");
    const std::optional<QString> pb104(QStringLiteral("PB-104"));
    QTest::newRow("named printer, colour") << pb104 << "Office Laser" << false << true << ""
                                           << "Printing PB-104 to Office Laser...";
    QTest::newRow("unnamed printer, black and white") << pb104 << "" << true << true << ""
                                                      << "Printing PB-104 to your printer...";
    // The job and its message are no path: the number keeps its slash.
    QTest::newRow("reference with a slash") << std::optional<QString>("INV 12/A") << "Office Laser" << false << true
                                            << "" << "Printing INV 12/A to Office Laser...";
    QTest::newRow("no reference: the supplier") << std::optional<QString>() << "Office Laser" << false << true << ""
                                                << "Printing Lakeside Traders to Office Laser...";
    QTest::newRow("job refused") << pb104 << "Office Laser" << false << false << "" << "Could not start printing.";
    QTest::newRow("print failure") << pb104 << "Office Laser" << false << true << "Printer jammed"
                                   << "Could not print the purchase.";
}

void PurchaseShareActionsTest::printsOnTheSavedPrinter()
{
    QFETCH(std::optional<QString>, reference);
    QFETCH(QString, printerName);
    QFETCH(bool, blackAndWhite);
    QFETCH(bool, printResult);
    QFETCH(QString, failure);
    QFETCH(QString, message);
    PurchaseShareActionsFixture f;
    f.purchase = sharedPurchaseReply(reference);
    f.savePrinter(printerName);
    // A5 differs from the document's A4, which lets the last checks tell the job's paper from the
    // page size.
    PrintPreferencesStore::savePageFormat(f.session.preferences, QStringLiteral("a5"));
    // Only the black-and-white row saves a colour mode; the others rely on colour being used when
    // none is saved.
    if (blackAndWhite)
        PrintPreferencesStore::saveColorMode(f.session.preferences, PrintColorMode::blackAndWhite);
    f.session.printService.printResult = printResult;
    f.session.printService.printFailure = failure;

    runTask(f.actions->printPurchase(QStringLiteral("p1")));
    QCOMPARE(f.snack(), message);
    QCOMPARE(f.fetches(), 1);
    // A row with a failure text ends here. A job turned down goes on, because it is still recorded
    // with all its details.
    if (!failure.isEmpty())
        return;
    QCOMPARE(f.session.printService.directPrints.size(), 1);
    const FakePdfPrintService::DirectPrint &job = f.session.printService.directPrints[0];
    // The same fallback as for the file name, but with the slash kept: INV 12/A gives the job INV
    // 12/A.pdf, while saving gives INV 12_A.pdf.
    QCOMPARE(job.jobName, (reference && !reference->isEmpty() ? *reference : QStringLiteral("Lakeside Traders")) +
                              QStringLiteral(".pdf"));
    QCOMPARE(job.printer.url, "ipp://office");
    // Without a saved name the job carries the address in its place.
    QCOMPARE(job.printer.name, printerName.isEmpty() ? QStringLiteral("ipp://office") : printerName);
    QVERIFY(job.printer.isAvailable && !job.printer.isDefault);
    QCOMPARE(job.paper, PdfPageFormat::a5());
    QCOMPARE(job.color, blackAndWhite ? PrintColor::Grayscale : PrintColor::Color);
    // The paper follows the preferences; the document itself stays A4.
    QCOMPARE(InspectedPdf(job.pdf).pageSize(0).toSize(), QSize(595, 842));
}

void PurchaseShareActionsTest::withoutAPrinterNothingIsFetched()
{
    // This fixture saves no printer, so the action must stop with its message before it asks the
    // server for anything.
    PurchaseShareActionsFixture f;
    runTask(f.actions->printPurchase(QStringLiteral("p1")));
    QCOMPARE(f.snack(), QStringLiteral("No printer set up yet — add one in Settings > Printing."));
    QCOMPARE(f.fetches(), 0);
    QVERIFY(f.session.printService.directPrints.isEmpty());
}

TESSALY_TEST(PurchaseShareActionsTest)
