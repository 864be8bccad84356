#include "invoices_screen_test.h"

#include "core/invoices/invoices_controller.h"
#include "core/purchases/purchase_json.h"
#include "features/invoices/invoice_document_delegate.h"
#include "features/invoices/invoice_document_list_model.h"
#include "features/invoices/invoice_document_printer.h"
#include "features/invoices/invoices_screen.h"
#include "features/invoices/invoices_summary_tile.h"
#include "features/reports/report_screen_session.h"
#include "features/shared/report_period_selector.h"
#include "features/shared/report_stat_tile.h"
#include "support/inspected_pdf.h"
#include "support/invoice_json.h"
#include "support/invoices_json.h"
#include "support/test_main.h"
#include "ui/theme/app_theme.h"

#include <httplib.h>

#include <algorithm>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

namespace {

using InvoicesSession = ReportScreenSession<InvoicesScreen>;

// The March reply with one document of every kind and one the register does not know, newest
// first: the sale return, the sale, a purchase, a purchase return and a delivery.
Json everyKindInvoicesReply()
{
    Json reply = invoicesReportJson();
    Json &documents = reply["documents"];
    documents.push_back(Json{{"id", "pur_3"}, {"documentType", "PURCHASE"}, {"number", "INV 12/A"},
                             {"partyName", "Goa Cashew House"}, {"date", "2026-03-02T05:00:00.000Z"},
                             {"amount", 236}, {"status", nullptr}});
    documents.push_back(Json{{"id", "pret_1"}, {"documentType", "PURCHASE_RETURN"}, {"number", "PR-1"},
                             {"partyName", "Goa Cashew House"}, {"date", "2026-03-01T05:00:00.000Z"},
                             {"amount", 118}, {"refundMethod", "DEBIT_NOTE"}, {"items", nullptr}});
    documents.push_back(Json{{"id", "dch_1"}, {"documentType", "DELIVERY"}, {"number", "DC/7"},
                             {"partyName", "Meena Stores"}, {"date", "2026-03-01T04:00:00.000Z"},
                             {"amount", 0}});
    return reply;
}

// The screen on 10 March 2026 over the reply, its first load served.
void openInvoicesScreen(InvoicesSession &s, const Json &reply = everyKindInvoicesReply())
{
    s.server.onJson("GET", "/invoices", 200, QByteArray::fromStdString(reply.dump()));
    s.server.onJson("GET", "/bills/bill_9/invoice", 200,
                    QByteArray::fromStdString(invoiceJson(std::nullopt, false, "bill_9", "INV-000012").dump()));
    s.server.onJson("GET", "/purchases/pur_3", 200, purchaseJson("pur_3"));
    s.open(utc("2026-03-10T06:00:00"));
    QTRY_VERIFY(s.shown("invoicesRegister") && !s.screen->controller()->isLoading());
}

int invoiceRowOf(const InvoicesScreen *screen, const QString &number)
{
    const InvoiceDocumentListModel *model = screen->documents();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row).data(InvoiceDocumentListModel::NumberRole).toString() == number)
            return row;
    }
    return -1;
}

// Clicks the printer button of the document's row.
void clickInvoicePrint(InvoicesScreen *screen, const QString &number)
{
    QListView *list = screen->documentList();
    const QRect item = list->visualRect(screen->documents()->index(invoiceRowOf(screen, number)));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, InvoiceDocumentDelegate::printButtonRect(item).center());
}

QList<QByteArray> invoicesRequestTargets(const TestServer &server, const QString &path)
{
    QList<QByteArray> targets;
    for (const RecordedRequest &request : server.requests()) {
        if (request.path == path)
            targets << request.target;
    }
    return targets;
}

QStringList invoiceDocumentPaths(const TestServer &server)
{
    QStringList paths;
    for (const RecordedRequest &request : server.requests()) {
        if (request.path.startsWith(QStringLiteral("/bills/")) || request.path.startsWith(QStringLiteral("/purchases/")))
            paths << request.path;
    }
    return paths;
}

} // namespace

void InvoicesScreenTest::screenShowsTheRegister()
{
    InvoicesSession s;
    openInvoicesScreen(s);
    InvoicesScreen *screen = s.screen;
    QCOMPARE(s.child<QLabel>("invoicesTitle")->text(), QStringLiteral("Invoices"));
    QStringList kinds;
    for (QPushButton *chip : screen->selector()->chips())
        kinds << chip->text();
    QCOMPARE(kinds, (QStringList{"Day", "Month", "Year", "Financial Year", "Custom"}));

    QStringList tiles;
    for (InvoicesSummaryTile *tile : screen->summaryTiles()) {
        QCOMPARE(tile->width(), InvoicesSummaryTile::tileWidth);
        tiles << tile->accessibleName() + QLatin1Char('=') + tile->stat()->valueLabel()->text() + QLatin1Char('/') +
                     tile->countLabel()->text();
    }
    QCOMPARE(tiles, (QStringList{"Sales=₹1180.59/1 document(s)", "Purchases=₹0.00/0 document(s)",
                                 "Sale Returns=₹157.50/1 document(s)", "Purchase Returns=₹0.00/0 document(s)"}));
    // Four tiles do not fit one line of a narrow window: they wrap 16 px apart.
    s.session.window.resize(560, 800);
    QTRY_VERIFY(screen->summaryTiles().at(2)->y() > screen->summaryTiles().at(0)->y());
    QCOMPARE(screen->summaryTiles().at(2)->y(),
             screen->summaryTiles().at(0)->y() + screen->summaryTiles().at(0)->height() + 16);

    QStringList chips;
    for (QPushButton *chip : screen->typeChips())
        chips << chip->text() + (chip->isChecked() ? QStringLiteral(" *") : QString());
    QCOMPARE(chips, (QStringList{"All *", "Sales", "Purchases", "Sale Return", "Purchase Return"}));

    QList<QStringList> rows;
    const InvoiceDocumentListModel *model = screen->documents();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row);
        rows << QStringList{index.data(InvoiceDocumentListModel::NumberRole).toString(),
                            index.data(InvoiceDocumentListModel::SubtitleRole).toString(),
                            index.data(InvoiceDocumentListModel::AmountRole).toString(),
                            index.data(InvoiceDocumentListModel::TypeLabelRole).toString(),
                            index.data(InvoiceDocumentListModel::TypeIconRole).toString()};
    }
    QCOMPARE(rows, (QList<QStringList>{
                       {"SR-4", "Asha Traders · 05/03/2026", "₹157.50", "Sale Return", "assignment_return"},
                       {"INV-000012", "Walk-in · 03/03/2026", "₹1180.59", "Sale", "storefront"},
                       {"INV 12/A", "Goa Cashew House · 02/03/2026", "₹236.00", "Purchase", "local_shipping"},
                       {"PR-1", "Goa Cashew House · 01/03/2026", "₹118.00", "Purchase Return", "keyboard_return"},
                       {"DC/7", "Meena Stores · 01/03/2026", "₹0.00", "DELIVERY", "description"},
                   }));
    QCOMPARE(model->index(4).data(InvoiceDocumentListModel::TypeColorRole).value<QColor>(),
             AppTheme::current().colors().primary);
    QVERIFY(!s.shown("invoicesEmpty"));
}

// Every chip asks again, the chosen one too; every keystroke sends the text as it stands.
void InvoicesScreenTest::chipsAndSearchReload()
{
    InvoicesSession s;
    openInvoicesScreen(s);
    InvoicesScreen *screen = s.screen;
    s.server.clearRequests();
    QPushButton *sales = screen->typeChips().at(1);
    sales->click();
    QTRY_VERIFY(!screen->controller()->isLoading());
    sales->click();
    QTRY_COMPARE(invoicesRequestTargets(s.server, QStringLiteral("/invoices")).size(), 2);
    QTRY_VERIFY(!screen->controller()->isLoading());
    for (const QByteArray &target : invoicesRequestTargets(s.server, QStringLiteral("/invoices")))
        QVERIFY2(target.endsWith("&type=SALE"), target.constData());
    QVERIFY(sales->isChecked());
    QVERIFY(!screen->typeChips().at(0)->isChecked());

    s.server.clearRequests();
    QTest::keyClicks(screen->searchField(), QStringLiteral("IN"));
    QTRY_COMPARE(invoicesRequestTargets(s.server, QStringLiteral("/invoices")).size(), 2);
    QTRY_VERIFY(!screen->controller()->isLoading());
    // One request per key; they may reach the server in either order.
    const auto typed = invoicesRequestTargets(s.server, QStringLiteral("/invoices"));
    QVERIFY(std::any_of(typed.begin(), typed.end(),
                        [](const QByteArray &target) { return target.endsWith("&type=SALE&search=IN"); }));
    QCOMPARE(screen->controller()->searchQuery(), QStringLiteral("IN"));

    s.server.clearRequests();
    screen->typeChips().at(0)->click();
    QTRY_COMPARE(invoicesRequestTargets(s.server, QStringLiteral("/invoices")).size(), 1);
    QVERIFY(invoicesRequestTargets(s.server, QStringLiteral("/invoices")).first().endsWith("Z&search=IN"));

    // A period with nothing in it.
    Json empty = everyKindInvoicesReply();
    empty["documents"] = Json::array();
    s.server.onJson("GET", "/invoices", 200, QByteArray::fromStdString(empty.dump()));
    screen->controller()->setDay(QDate(2026, 3, 9));
    QTRY_VERIFY(s.shown("invoicesEmpty"));
    QVERIFY(!screen->documentList()->isVisibleTo(screen));
}

void InvoicesScreenTest::failuresKeepWhatIsShown()
{
    InvoicesSession s;
    s.server.onJson("GET", "/invoices", 500, R"({"message":"Register unavailable"})");
    s.open(utc("2026-03-10T06:00:00"));
    QTRY_VERIFY(s.shown("invoicesFailed"));
    QCOMPARE(s.child<QLabel>("invoicesError")->text(), QStringLiteral("Register unavailable"));
    QVERIFY(!s.shown("invoicesRegister"));

    s.server.onJson("GET", "/invoices", 200, QByteArray::fromStdString(everyKindInvoicesReply().dump()));
    s.child<QPushButton>("invoicesRetry")->click();
    QTRY_VERIFY(s.shown("invoicesRegister"));
    QVERIFY(!s.shown("invoicesReloadError"));

    s.server.onJson("GET", "/invoices", 200, R"({"documents":[]})");
    s.screen->searchField()->setText(QStringLiteral("x"));
    QTRY_VERIFY(s.shown("invoicesReloadError"));
    QCOMPARE(s.child<QLabel>("invoicesReloadError")->text(), QStringLiteral("Failed to load invoices."));
    QVERIFY(s.shown("invoicesRegister"));
    QCOMPARE(s.screen->documents()->rowCount(), 5);
    QVERIFY(s.screen->documentList()->isVisibleTo(s.screen));
}

void InvoicesScreenTest::printSavesTheDocument_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("status"); // of the document's own request
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QStringList>("requested");
    QTest::addColumn<QString>("saved"); // the file name, none when nothing is saved
    QTest::addColumn<QString>("pdfShows");
    QTest::addColumn<QString>("snack");
    QTest::newRow("sale") << "INV-000012" << 200 << false << QStringList{"/bills/bill_9/invoice"}
                          << "INV-000012.pdf" << "INV-000012" << "INV-000012.pdf downloaded.";
    QTest::newRow("purchase") << "INV 12/A" << 200 << false << QStringList{"/purchases/pur_3"} << "INV_12_A.pdf"
                              << "Purchase record" << "INV_12_A.pdf downloaded.";
    QTest::newRow("sale return") << "SR-4" << 200 << false << QStringList() << "SR-4.pdf" << "Issued as store credit"
                                 << "SR-4.pdf downloaded.";
    QTest::newRow("purchase return") << "PR-1" << 200 << false << QStringList() << "PR-1.pdf"
                                     << "Issued as debit note" << "PR-1.pdf downloaded.";
    QTest::newRow("unknown type") << "DC/7" << 200 << false << QStringList() << QString() << QString()
                                  << "Could not print this document.";
    QTest::newRow("sale gone") << "INV-000012" << 404 << false << QStringList{"/bills/bill_9/invoice"} << QString()
                               << QString() << "Bill not found";
    QTest::newRow("purchase unreadable") << "INV 12/A" << 200 << false << QStringList{"/purchases/pur_3"}
                                         << QString() << QString() << "Could not print this document.";
    QTest::newRow("save cancelled") << "SR-4" << 200 << true << QStringList() << QString() << QString() << QString();
}

// Each kind renders its own PDF and offers it under the number; every failure says one thing and
// saves nothing; the button comes back in every case.
void InvoicesScreenTest::printSavesTheDocument()
{
    QFETCH(QString, number);
    QFETCH(int, status);
    QFETCH(bool, cancel);
    QFETCH(QStringList, requested);
    QFETCH(QString, saved);
    QFETCH(QString, pdfShows);
    QFETCH(QString, snack);
    InvoicesSession s;
    openInvoicesScreen(s);
    if (status != 200)
        s.server.onJson("GET", "/bills/bill_9/invoice", status, R"({"message":"Bill not found"})");
    if (QTest::currentDataTag() == QLatin1String("purchase unreadable"))
        s.server.onJson("GET", "/purchases/pur_3", 200, R"({"id":"pur_3"})");
    s.files.cancelSave = cancel;
    s.server.clearRequests();
    clickInvoicePrint(s.screen, number);
    QTRY_VERIFY(s.screen->printer()->printingIds().isEmpty());
    QCOMPARE(invoiceDocumentPaths(s.server), requested);
    QCOMPARE(s.files.saved.size(), saved.isEmpty() ? 0 : 1);
    if (!saved.isEmpty()) {
        QCOMPARE(s.files.saved.first().suggestedName, saved);
        const InspectedPdf pdf(s.files.saved.first().bytes);
        QVERIFY2(pdf.flatText().contains(pdfShows), qPrintable(pdf.flatText()));
    }
    QCOMPARE(s.snack(), snack);
    const QModelIndex row = s.screen->documents()->index(invoiceRowOf(s.screen, number));
    QVERIFY(!row.data(InvoiceDocumentListModel::PrintingRole).toBool());
}

// Two documents under way at once, each marked busy and offering no second start.
void InvoicesScreenTest::twoRowsPrintAtOnce()
{
    InvoicesSession s;
    openInvoicesScreen(s);
    const QByteArray invoice = QByteArray::fromStdString(invoiceJson(std::nullopt, false, "bill_9", "INV-000012").dump());
    const auto held = [&s](QByteArray body) {
        return [&s, body](const httplib::Request &, httplib::Response &res) {
            s.gate.wait();
            res.status = 200;
            res.set_content(body.toStdString(), "application/json");
        };
    };
    s.server.on("GET", "/bills/bill_9/invoice", held(invoice));
    s.server.on("GET", "/purchases/pur_3", held(purchaseJson("pur_3")));
    s.server.clearRequests();
    clickInvoicePrint(s.screen, QStringLiteral("INV-000012"));
    clickInvoicePrint(s.screen, QStringLiteral("INV 12/A"));
    QTRY_COMPARE(s.gate.waiting(), 2);
    InvoiceDocumentListModel *model = s.screen->documents();
    auto *delegate = qobject_cast<InvoiceDocumentDelegate *>(s.screen->documentList()->itemDelegate());
    for (const QString &number : {QStringLiteral("INV-000012"), QStringLiteral("INV 12/A")}) {
        const QModelIndex row = model->index(invoiceRowOf(s.screen, number));
        QVERIFY(row.data(InvoiceDocumentListModel::PrintingRole).toBool());
        QVERIFY(delegate->rowActions(row).isEmpty());
    }
    QCOMPARE(delegate->rowActions(model->index(invoiceRowOf(s.screen, QStringLiteral("SR-4")))).size(), 1);
    clickInvoicePrint(s.screen, QStringLiteral("INV-000012"));
    s.gate.open();
    QTRY_VERIFY(s.screen->printer()->printingIds().isEmpty());
    QCOMPARE(invoiceDocumentPaths(s.server).size(), 2);
    QStringList names;
    for (const FakeFileDialogs::Saved &file : s.files.saved)
        names << file.suggestedName;
    names.sort();
    QCOMPARE(names, (QStringList{"INV-000012.pdf", "INV_12_A.pdf"}));
}

void InvoicesScreenTest::fileNameOfANumber_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("slashes") << "INV/2026/001" << "INV_2026_001.pdf";
    QTest::newRow("space") << "SR-12 A" << "SR-12_A.pdf";
    QTest::newRow("rupee sign") << "₹1" << "_1.pdf";
    QTest::newRow("outside the basic plane") << "A\U0001F600" << "A__.pdf";
    QTest::newRow("empty") << "" << "document.pdf";
    QTest::newRow("device name") << "CON" << "CON_.pdf";
}

void InvoicesScreenTest::fileNameOfANumber()
{
    QFETCH(QString, number);
    QFETCH(QString, fileName);
    QCOMPARE(InvoiceDocumentPrinter::fileNameFor(number), fileName);
}

TESSALY_TEST(InvoicesScreenTest)
