#include "invoice_share_actions_test.h"

#include "bills_session.h"

#include "core/printing/print_preferences.h"
#include "features/billing/bill_detail_screen.h"
#include "features/billing/billing_pages.h"
#include "features/billing/invoice_share_actions.h"
#include "platform/ui/snack_bar.h"
#include "support/bill_json.h"
#include "support/invoice_json.h"
#include "support/accessibility_recorder.h"
#include "support/server_gate.h"
#include "support/test_main.h"

#include <httplib.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString metroMessage = QStringLiteral(
    "Hi%20Metro%20Traders%2C%20thank%20you%20for%20your%20purchase!%20Here%20is%20your%20invoice%20INV-7%20for%20a%20"
    "total%20of%20%E2%82%B91180.00.%20Thank%20you%20for%20shopping%20with%20us!");
const QString walkInMessage = QStringLiteral(
    "Hi%20there%2C%20thank%20you%20for%20your%20purchase!%20Here%20is%20your%20invoice%20INV-7%20for%20a%20"
    "total%20of%20%E2%82%B91180.00.%20Thank%20you%20for%20shopping%20with%20us!");

// A signed-in member, a host page on the member's store session, and its share actions. The invoice
// of b1 is served as `invoice` (status `status`).
struct InvoiceShareActionsFixture {
    // What the server's handlers read, kept alive until the server has stopped.
    Json invoice = invoiceJson("98765 43210");
    int status = 200;
    TestServer server;
    ServerGate gate;
    BillsSession session{server};
    QWidget *host = new QWidget;
    InvoiceShareActions *actions = nullptr;

    InvoiceShareActionsFixture()
    {
        session.signIn(billingManageRights);
        server.on("GET", "/bills/b1/invoice", [this](const httplib::Request &, httplib::Response &res) {
            res.status = status;
            res.set_content(status == 200 ? invoice.dump() : R"({"message":"Bill not found."})", "application/json");
        });
        session.show(host);
        actions = new InvoiceShareActions(host, session.store());
    }

    QString snack() const
    {
        SnackBar *bar = session.navigator()->snackBar();
        return bar && bar->isVisible() ? bar->text() : QString();
    }

    int invoiceRequests() const { return int(session.targets("GET", "/bills/b1/invoice").size()); }

    // Starts a task without waiting for it.
    template <typename T>
    std::shared_ptr<TaskOutcome<T>> start(QCoro::Task<T> task)
    {
        auto outcome = std::make_shared<TaskOutcome<T>>();
        running.push_back(task_runner_detail::capture(std::move(task), outcome));
        return outcome;
    }

    std::vector<QCoro::Task<>> running;
};

} // namespace

void InvoiceShareActionsTest::printsOnTheSavedPrinter_data()
{
    QTest::addColumn<QString>("printerName");
    QTest::addColumn<bool>("printResult");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("message");
    QTest::newRow("named printer") << "Office Laser" << true << "" << "Printing invoice INV-7 to Office Laser...";
    QTest::newRow("printer without a name") << "" << true << "" << "Printing invoice INV-7 to your printer...";
    QTest::newRow("job refused") << "Office Laser" << false << "" << "Could not start printing.";
    QTest::newRow("print failure") << "Office Laser" << true << "Printer jammed" << "Could not print the invoice.";
}

void InvoiceShareActionsTest::printsOnTheSavedPrinter()
{
    QFETCH(QString, printerName);
    QFETCH(bool, printResult);
    QFETCH(QString, failure);
    QFETCH(QString, message);
    InvoiceShareActionsFixture f;
    PrintPreferencesStore::savePrinter(f.session.preferences, printerName, QStringLiteral("ipp://office"));
    if (printerName.isEmpty())
        f.session.preferences.remove(QStringLiteral("printing.printerName"));
    PrintPreferencesStore::savePageFormat(f.session.preferences, QStringLiteral("a5"));
    PrintPreferencesStore::saveColorMode(f.session.preferences, PrintColorMode::blackAndWhite);
    f.session.printService.printResult = printResult;
    f.session.printService.printFailure = failure;

    runTask(f.actions->printInvoice(QStringLiteral("b1")));
    QCOMPARE(f.snack(), message);
    if (!failure.isEmpty())
        return;
    QCOMPARE(f.session.printService.directPrints.size(), 1);
    const FakePdfPrintService::DirectPrint &job = f.session.printService.directPrints[0];
    QCOMPARE(job.jobName, "INV-7.pdf");
    QCOMPARE(job.printer.url, "ipp://office");
    QCOMPARE(job.printer.name, printerName.isEmpty() ? QStringLiteral("ipp://office") : printerName);
    QVERIFY(job.printer.isAvailable && !job.printer.isDefault);
    QCOMPARE(job.paper, PdfPageFormat::a5());
    QCOMPARE(job.color, PrintColor::Grayscale);
    QVERIFY(job.pdf.startsWith("%PDF"));
}

void InvoiceShareActionsTest::withoutAPrinterNothingIsFetched()
{
    InvoiceShareActionsFixture f;
    runTask(f.actions->printInvoice(QStringLiteral("b1")));
    QCOMPARE(f.snack(), "No printer set up yet — add one in Settings > Printing.");
    QCOMPARE(f.invoiceRequests(), 0);
    QVERIFY(f.session.printService.directPrints.isEmpty());
}

void InvoiceShareActionsTest::downloadReportsOnlyWhatHappened_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("message");
    QTest::newRow("saved") << 200 << false << "" << "Invoice PDF downloaded.";
    // A cancelled save dialog says nothing: nothing was downloaded.
    QTest::newRow("save cancelled") << 200 << true << "" << "";
    QTest::newRow("write failed") << 200 << false << "Disk full" << "Could not save the PDF.";
    QTest::newRow("fetch refused") << 404 << false << "" << "Bill not found.";
}

void InvoiceShareActionsTest::downloadReportsOnlyWhatHappened()
{
    QFETCH(int, status);
    QFETCH(bool, cancel);
    QFETCH(QString, failure);
    QFETCH(QString, message);
    InvoiceShareActionsFixture f;
    f.status = status;
    f.session.fileDialogs.cancelSave = cancel;
    f.session.fileDialogs.saveFailure = failure;
    runTask(f.actions->downloadInvoice(QStringLiteral("b1")));
    QCOMPARE(f.snack(), message);
    QCOMPARE(f.invoiceRequests(), 1);
    QCOMPARE(f.session.fileDialogs.saveRequests, status == 200 ? QList<QString>{"INV-7.pdf"} : QList<QString>{});
    if (!cancel && failure.isEmpty() && status == 200)
        QVERIFY(f.session.fileDialogs.saved[0].bytes.startsWith("%PDF"));
}

void InvoiceShareActionsTest::whatsAppOpensAChatWithTheSavedNumber_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("linkAccepted");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("message");
    const QString downloaded = QStringLiteral("Invoice PDF downloaded — attach it in WhatsApp before sending.");
    QTest::newRow("ten digits") << "98765 43210" << "" << true << "919876543210" << downloaded;
    QTest::newRow("trunk zero") << "09876543210" << "" << true << "919876543210" << downloaded;
    QTest::newRow("country code") << "+91 98765 43210" << "" << true << "919876543210" << downloaded;
    // The customer can still be written to without the file.
    QTest::newRow("failed save still opens the chat") << "98765 43210" << "Disk full" << true << "919876543210"
                                                      << "Could not save the PDF.";
    QTest::newRow("WhatsApp missing") << "98765 43210" << "" << false << "919876543210" << "Could not open WhatsApp.";
    QTest::newRow("no digits: nothing after the fetch") << "N/A" << "" << true << "" << "";
}

void InvoiceShareActionsTest::whatsAppOpensAChatWithTheSavedNumber()
{
    QFETCH(QString, phone);
    QFETCH(QString, failure);
    QFETCH(bool, linkAccepted);
    QFETCH(QString, number);
    QFETCH(QString, message);
    InvoiceShareActionsFixture f;
    f.invoice = invoiceJson(phone.toStdString());
    f.session.fileDialogs.saveFailure = failure;
    f.session.links.accept = linkAccepted;
    runTask(f.actions->sendInvoiceViaWhatsApp(QStringLiteral("b1")));
    QCOMPARE(f.invoiceRequests(), 1);
    QCOMPARE(f.snack(), message);
    // No dialog asked for a number the customer has.
    QVERIFY(!f.session.navigator()->topContent()->findChild<QLineEdit *>(QStringLiteral("phoneField")));
    if (number.isEmpty()) {
        QVERIFY(f.session.links.opened.isEmpty());
        QVERIFY(f.session.fileDialogs.saveRequests.isEmpty());
        return;
    }
    QCOMPARE(f.session.fileDialogs.saveRequests, QList<QString>{"INV-7.pdf"});
    QCOMPARE(f.session.links.opened.size(), 1);
    QCOMPARE(f.session.links.opened[0].url.toString(QUrl::FullyEncoded),
             "https://wa.me/" + number + "?text=" + metroMessage);
    QVERIFY(f.session.links.opened[0].mode == LinkOpener::Mode::ExternalApplication);
}

// A walk-in has no number: the dialog asks, refuses an empty field, and its code goes in front.
void InvoiceShareActionsTest::whatsAppAsksForTheNumberOfAWalkIn()
{
    InvoiceShareActionsFixture f;
    f.invoice = invoiceJson(std::nullopt, false);
    auto outcome = f.start(f.actions->sendInvoiceViaWhatsApp(QStringLiteral("b1")));
    QTRY_VERIFY(f.session.navigator()->topContent()->objectName() == "phoneNumberDialog");
    QWidget *dialog = f.session.navigator()->topContent();
    auto *code = dialog->findChild<QComboBox *>(QStringLiteral("countryCode"));
    QCOMPARE(code->currentText(), "+91");
    QCOMPARE(code->count(), 5);
    auto *proceed = dialog->findChild<QPushButton *>(QStringLiteral("continueButton"));
    proceed->click();
    QCOMPARE(f.session.navigator()->topContent(), dialog);

    QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("phoneField")), QStringLiteral("098765 43210"));
    proceed->click();
    QTRY_VERIFY(outcome->finished);
    QCOMPARE(f.session.links.opened.size(), 1);
    QCOMPARE(f.session.links.opened[0].url.toString(QUrl::FullyEncoded),
             "https://wa.me/919876543210?text=" + walkInMessage);

    // Cancel: nothing is saved or opened.
    auto cancelled = f.start(f.actions->sendInvoiceViaWhatsApp(QStringLiteral("b1")));
    QTRY_VERIFY(f.session.navigator()->topContent()->objectName() == "phoneNumberDialog");
    f.session.navigator()->topContent()->findChild<QPushButton *>(QStringLiteral("cancelButton"))->click();
    QTRY_VERIFY(cancelled->finished);
    QCOMPARE(f.session.links.opened.size(), 1);
    QCOMPARE(f.session.fileDialogs.saveRequests.size(), 1);
}

void InvoiceShareActionsTest::aChatThatDoesNotOpenGivesTheKeyboardBack_data()
{
    QTest::addColumn<bool>("focusTaken");
    QTest::newRow("the launcher took the keyboard") << true;
    QTest::newRow("the keyboard stayed") << false;
}

// "Send via WhatsApp" that fails: the app's window comes back to the front with the focus on the
// button that was pressed, and the failure is heard there (the focus was nowhere until Alt+Tab).
void InvoiceShareActionsTest::aChatThatDoesNotOpenGivesTheKeyboardBack()
{
    QFETCH(bool, focusTaken);
    InvoiceShareActionsFixture f;
    auto *send = new QPushButton(QStringLiteral("Send via WhatsApp"), f.host);
    send->show();
    f.session.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.session.window));
    send->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(send->hasFocus());
    QWidget elsewhere;
    f.session.links.accept = false;
    if (focusTaken) {
        f.session.links.whileOpening = [&elsewhere] {
            elsewhere.show();
            elsewhere.activateWindow();
            (void)QTest::qWaitForWindowActive(&elsewhere);
        };
    }
    AccessibilityRecorder heard;
    runTask(f.actions->sendInvoiceViaWhatsApp(QStringLiteral("b1")));
    QCOMPARE(f.session.links.opened.size(), 1);
    QTRY_VERIFY(f.session.window.isActiveWindow());
    QTRY_COMPARE(QApplication::focusWidget(), send);
    QCOMPARE(f.snack(), QStringLiteral("Could not open WhatsApp."));
    QCoreApplication::processEvents();
    const QStringList spoken = heard.spoken();
    QVERIFY2(spoken.endsWith(QStringLiteral("shown: Could not open WhatsApp.")), qPrintable(heard.transcript()));
    if (focusTaken)
        QVERIFY2(spoken.contains(QStringLiteral("focus: Send via WhatsApp")), qPrintable(heard.transcript()));
}

// A host closed while the invoice is on its way, or while its save dialog is open (the dialog's
// own loop sees the host go, and the actions with it): no chat and no snack bar, and nothing of
// the actions is read after. A file the user saved stays saved.
void InvoiceShareActionsTest::aClosedHostHearsNothing_data()
{
    QTest::addColumn<bool>("underTheSaveDialog");
    QTest::newRow("while the invoice is on its way") << false;
    QTest::newRow("while the save dialog is open") << true;
}

void InvoiceShareActionsTest::aClosedHostHearsNothing()
{
    QFETCH(bool, underTheSaveDialog);
    InvoiceShareActionsFixture f;
    if (underTheSaveDialog) {
        f.session.fileDialogs.whileOpen = [&f] { delete f.host; };
    } else {
        f.server.on("GET", "/bills/b1/invoice", [&f](const httplib::Request &, httplib::Response &res) {
            f.gate.wait();
            res.set_content(f.invoice.dump(), "application/json");
        });
    }
    auto outcome = f.start(f.actions->sendInvoiceViaWhatsApp(QStringLiteral("b1")));
    if (!underTheSaveDialog) {
        QTRY_COMPARE(f.gate.waiting(), 1);
        delete f.host;
        f.gate.open();
    }
    QTRY_VERIFY(outcome->finished);
    QCOMPARE(f.session.fileDialogs.saved.size(), underTheSaveDialog ? 1 : 0);
    QVERIFY(f.session.links.opened.isEmpty());
    QCOMPARE(f.snack(), QString());
}

void InvoiceShareActionsTest::billPageOffersTheActions()
{
    InvoiceShareActionsFixture f;
    f.server.on("GET", "/bills/b1", [](const httplib::Request &, httplib::Response &res) {
        res.set_content(billJson("b1", "INV-7").dump(), "application/json");
    });
    (void)openBillDetailScreen(f.host, f.session.store(), QStringLiteral("b1"));
    QTRY_VERIFY(f.session.navigator()->topContent()->findChild<BillDetailScreen *>());
    auto *screen = f.session.navigator()->topContent()->findChild<BillDetailScreen *>();
    QTRY_VERIFY(screen->bill().has_value());
    screen->findChild<QPushButton *>(QStringLiteral("downloadInvoiceButton"))->click();
    QTRY_COMPARE(f.snack(), "Invoice PDF downloaded.");
    screen->findChild<QPushButton *>(QStringLiteral("printInvoiceButton"))->click();
    QTRY_COMPARE(f.snack(), "No printer set up yet — add one in Settings > Printing.");
    screen->findChild<QPushButton *>(QStringLiteral("whatsAppInvoiceButton"))->click();
    QTRY_COMPARE(f.session.links.opened.size(), 1);
}

TESSALY_TEST(InvoiceShareActionsTest)
