#include "gstr1_report_screen_test.h"

#include "features/reports/gst_left_out_panel.h"
#include "features/reports/gstr1_report_screen.h"
#include "features/reports/report_note_box.h"
#include "features/reports/report_summary_card.h"
#include "features/reports/report_table.h"
#include "features/shared/report_stat_tile.h"
#include "report_fixture.h"
#include "report_screen_session.h"
#include "report_table_probe.h"
#include "support/gstr1_report_json.h"
#include "support/inspected_pdf.h"
#include "support/test_main.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

using Gstr1ScreenSession = ReportScreenSession<Gstr1ReportScreen>;

const QString gstr1ScreenPath = QStringLiteral("/reports/gstr1");

QByteArray gstr1ScreenReply(const Json &json = gstr1ReportJson())
{
    return QByteArray::fromStdString(json.dump());
}

} // namespace

void Gstr1ReportScreenTest::cleanup()
{
    TestMain::setProcessTimeZone(TestMain::timeZone);
}

// Dates are India's whatever the PC's zone; an invoice at two rates is two rows with one number;
// rates keep up to two decimals; a missing HSN code is "Not set" in the error colour.
void Gstr1ReportScreenTest::bodyShowsTheReply()
{
    TestMain::setProcessTimeZone("America/Los_Angeles");
    Gstr1ScreenSession s;
    s.server.onJson("GET", gstr1ScreenPath, 200, gstr1ScreenReply());
    s.open();
    QTRY_VERIFY(s.shown("reportShowing"));
    QCOMPARE(s.server.lastRequest().rawQuery, QByteArray("from=2025-04-30T18:30:00.000Z&to=2025-05-31T18:29:59.999Z"));

    QVERIFY(s.screen->scopeNote()->isVisibleTo(s.screen));
    QVERIFY(s.screen->scopeNote()->textLabel()->text().startsWith(
        QStringLiteral("A working draft of GSTR-1, not a ready-to-file return.")));
    QCOMPARE(reportTileValues(s.screen->summary()), (QStringList{"2", "4", "₹5400.00", "₹319.76", "₹5719.76"}));

    const ReportTable *b2b = s.screen->b2b();
    QCOMPARE(reportHeaders(b2b), (QStringList{"Invoice #", "Date", "Customer", "GSTIN", "Rate %", "Taxable", "CGST",
                                             "SGST", "IGST", "Cess", "Invoice Value"}));
    QCOMPARE(reportRowTexts(b2b, 0), (QStringList{"INV-7", "01/04/2025", "Salt & Spice Traders", "27AAACS1234L1ZF", "5%",
                                                 "₹400.00", "₹10.00", "₹10.00", "₹0.00", "₹0.00", "₹420.00"}));
    QCOMPARE(reportRowTexts(b2b, 1).mid(0, 5),
             (QStringList{"INV-7", "01/04/2025", "Salt & Spice Traders", "27AAACS1234L1ZF", "18%"}));
    QCOMPARE(reportRowTexts(b2b, 2).at(8), QStringLiteral("₹144.00"));
    QCOMPARE(b2b->model()->headerData(4, Qt::Horizontal, Qt::TextAlignmentRole).value<int>() & Qt::AlignRight,
             int(Qt::AlignRight));

    const ReportTable *b2c = s.screen->b2c();
    QCOMPARE(reportHeaders(b2c), (QStringList{"Type", "Rate %", "Invoices", "Taxable", "CGST", "SGST", "IGST", "Cess",
                                             "Total Value"}));
    QCOMPARE(reportRowTexts(b2c, 0), (QStringList{"Intra-state", "0.25%", "3", "₹3100.00", "₹3.88", "₹3.88", "₹0.00",
                                                 "₹0.00", "₹3107.76"}));
    QCOMPARE(reportRowTexts(b2c, 1).mid(0, 3), (QStringList{"Inter-state", "28%", "1"}));

    const ReportTable *hsn = s.screen->hsnSac();
    QCOMPARE(reportHeaders(hsn).at(2), QStringLiteral("Taxable"));
    QCOMPARE(reportRowTexts(hsn, 1).mid(0, 3), (QStringList{"Not set", "3.00", "₹1100.00"}));
    QCOMPARE(hsn->model()->index(1, 0).data(Qt::ForegroundRole).value<QColor>(), AppTheme::current().colors().error);
    QCOMPARE(reportRowTexts(hsn, 0).first(), QStringLiteral("0910"));

    // Each credit note per rate with its taxable value and tax per head, registered customers'
    // (with the GSTIN) apart from the others; a walk-in's named as such.
    const ReportTable *registered = s.screen->registeredCreditNotes();
    QCOMPARE(reportHeaders(registered),
             (QStringList{"Credit Note #", "Date", "Customer", "GSTIN", "Original Invoice #", "Rate %", "Taxable",
                          "CGST", "SGST", "IGST", "Cess", "Note Value"}));
    QCOMPARE(registered->model()->rowCount(), 1);
    QCOMPARE(reportRowTexts(registered, 0),
             (QStringList{"CN-0003", "14/04/2025", "Salt & Spice Traders", "27AAACS1234L1ZF", "INV-7", "5%", "₹100.00",
                          "₹2.50", "₹2.50", "₹0.00", "₹0.00", "₹105.00"}));
    const ReportTable *others = s.screen->otherCreditNotes();
    QCOMPARE(others->model()->rowCount(), 1);
    QCOMPARE(reportRowTexts(others, 0),
             (QStringList{"SR-2", "21/04/2025", "Walk-in customer", "INV-11", "28%", "₹50.00", "₹0.00", "₹0.00",
                          "₹14.00", "₹0.00", "₹64.00"}));
    const QStringList shown = reportVisibleLabels(s.screen);
    for (const char *title : {"B2B — Registered customers", "B2C — Everyone else", "HSN/SAC Summary",
                              "Net of the credit notes below: what came back is taken off its code.",
                              "CDNR — Credit notes to registered customers", "CDNUR — Credit notes to everyone else"}) {
        QVERIFY2(shown.contains(QString::fromUtf8(title)), title);
    }
    QVERIFY(!shown.contains(QStringLiteral("Reference only — no tax breakdown captured per credit note yet.")));
    // A period without a bill left out names none.
    QVERIFY(!s.screen->leftOutPanel()->documents()->isVisibleTo(s.screen));
}

// An empty B2B list keeps its title and line and shows its empty text alone; the tiles read zero.
void Gstr1ReportScreenTest::emptyB2bShowsItsTextInPlaceOfTheTable()
{
    Json json = gstr1ReportJson();
    json["b2b"] = Json::array();
    for (auto &[key, value] : json["summary"].items())
        value = 0;
    Gstr1ScreenSession s;
    s.server.onJson("GET", gstr1ScreenPath, 200, gstr1ScreenReply(json));
    s.open();
    QTRY_VERIFY(s.shown("reportShowing"));
    const QStringList shown = reportVisibleLabels(s.screen);
    for (const char *text : {"B2B — Registered customers",
                             "One row per invoice and rate — a single invoice can carry more than one row if its "
                             "items span multiple GST rates.",
                             "No B2B invoices in this period."}) {
        QVERIFY2(shown.contains(QString::fromUtf8(text)), text);
    }
    QVERIFY(!s.screen->b2b()->view()->isVisibleTo(s.screen));
    QVERIFY(s.screen->b2c()->view()->isVisibleTo(s.screen));
    QVERIFY(!shown.contains(QStringLiteral("No B2C sales in this period.")));
    QCOMPARE(reportTileValues(s.screen->summary()), (QStringList{"0", "0", "₹0.00", "₹0.00", "₹0.00"}));
}

void Gstr1ReportScreenTest::malformedReplyShowsTheFixedText()
{
    Json json = gstr1ReportJson();
    json["b2b"][0]["customerGstin"] = nullptr;
    Gstr1ScreenSession s;
    s.server.onJson("GET", gstr1ScreenPath, 200, gstr1ScreenReply(json));
    s.open();
    QTRY_VERIFY(s.shown("reportFailed"));
    QCOMPARE(s.child<QLabel>("reportError")->text(), QStringLiteral("Failed to load GSTR-1."));
    QVERIFY(!s.shown("reportShowing"));
}

void Gstr1ReportScreenTest::leftOutDocumentsAreNamed_data()
{
    QTest::addColumn<QByteArray>("leftOut"); // the reply's "leftOutBills"
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::newRow("two bills") << QByteArray(R"({"count":2,"taxableValue":1065,"taxAmount":0,"reverseChargeTax":0,
        "bills":[{"billId":"b5","invoiceNumber":"INV-000005","billDate":"2025-04-11T19:00:00.000Z",
                  "customerName":"Ravi Kumar","taxMode":"WITHOUT_GST","taxableValue":565,"taxAmount":0,"value":565},
                 {"billId":"b6","invoiceNumber":"INV-000006","billDate":"2025-04-12T06:00:00.000Z",
                  "customerName":null,"taxMode":"REVERSE_GST","taxableValue":500,"taxAmount":0,"value":500}],
        "creditNotes":[]})")
                               << "2 bills made \"Without GST\" or under reverse charge are left out of this report: "
                                  "₹1065.00 taxable value, ₹0.00 tax as the sales register counts it. Add them to "
                                  "match the sales register. Each is named below."
                               << QList<QStringList>{
                                      {"INV-000005", "12/04/2025", "Ravi Kumar", "Made \"Without GST\"", "₹565.00"},
                                      {"INV-000006", "12/04/2025", "Walk-in customer", "Under reverse charge",
                                       "₹500.00"}};
    QTest::newRow("a late credit note") << QByteArray(R"({"count":0,"taxableValue":0,"taxAmount":0,"reverseChargeTax":0,
        "bills":[],
        "creditNotes":[{"id":"cn_9","creditNoteNumber":"CN-0009","issuedAt":"2025-04-14T10:00:00.000Z",
                        "customerName":"Asha Traders","originalInvoiceNumber":"INV-000002","amount":118,
                        "reason":"LATE"}]})")
                                        << "No bill of this period was made \"Without GST\" or under reverse charge, "
                                           "so this report covers every bill of the sales register. 1 credit note of "
                                           "this period is left out too: it lowers no tax, being on a bill left out or "
                                           "past its time limit. It is named below."
                                        << QList<QStringList>{{"CN-0009", "14/04/2025", "Asha Traders",
                                                               "Credit note on INV-000002, past its time limit",
                                                               "₹118.00"}};
}

// The bills and credit notes the return leaves out are named under the note that counts them
// (number, day in India, customer, why, value), on screen and in the PDF.
void Gstr1ReportScreenTest::leftOutDocumentsAreNamed()
{
    QFETCH(QByteArray, leftOut);
    QFETCH(QString, sentence);
    QFETCH(QList<QStringList>, rows);
    Json json = gstr1ReportJson();
    json["leftOutBills"] = Json::parse(leftOut.toStdString());
    Gstr1ScreenSession s;
    s.server.onJson("GET", gstr1ScreenPath, 200, gstr1ScreenReply(json));
    s.open();
    QTRY_VERIFY(s.shown("reportShowing"));
    QCOMPARE(s.screen->leftOutBillsNote()->textLabel()->text(), sentence);
    const ReportTable *named = s.screen->leftOutPanel()->documents();
    QVERIFY(named->isVisibleTo(s.screen));
    QCOMPARE(reportHeaders(named), (QStringList{"Document", "Date", "Customer", "Left out because", "Value"}));
    QCOMPARE(named->model()->rowCount(), int(rows.size()));
    for (int row = 0; row < rows.size(); ++row)
        QCOMPARE(reportRowTexts(named, row), rows.at(row));
    // Under the note, above the summary.
    QVERIFY(named->mapTo(s.screen, QPoint()).y() > s.screen->leftOutBillsNote()->mapTo(s.screen, QPoint()).y());
    QVERIFY(named->mapTo(s.screen, QPoint()).y() < s.screen->summary()->mapTo(s.screen, QPoint()).y());

    s.child<QPushButton>("exportPdfButton")->click();
    QTRY_COMPARE(s.files.saved.size(), 1);
    const QString text = InspectedPdf(s.files.saved.at(0).bytes).flatText();
    QVERIFY2(text.contains(QStringLiteral("Document Date Customer Left out because Value")), qPrintable(text));
    for (QStringList cells : rows) {
        cells.last().remove(QStringLiteral("₹"));
        QVERIFY2(text.contains(cells.join(QLatin1Char(' '))), qPrintable(cells.join(QLatin1Char(' '))));
    }
}

void Gstr1ReportScreenTest::pdfSavesTheReportOnScreen()
{
    Gstr1ScreenSession s;
    s.server.onJson("GET", gstr1ScreenPath, 200, gstr1ScreenReply());
    s.open();
    QTRY_VERIFY(s.shown("reportShowing"));
    s.child<QPushButton>("exportPdfButton")->click();
    QTRY_COMPARE(s.files.saved.size(), 1);
    QCOMPARE(s.files.saved.at(0).suggestedName, QStringLiteral("gstr1.pdf"));
    const InspectedPdf pdf(s.files.saved.at(0).bytes);
    QVERIFY(pdf.pageText(0).contains(QStringLiteral("GSTR-1 (Outward Supplies)")));
    QTRY_COMPARE(s.snack(), QStringLiteral("gstr1.pdf downloaded."));
}

// The message names the file as the user saved it, not as it was suggested.
void Gstr1ReportScreenTest::excelMessageNamesTheSavedFile_data()
{
    QTest::addColumn<QString>("savedAs");
    QTest::addColumn<QString>("message");
    QTest::newRow("as suggested") << QString() << QStringLiteral("gstr1.xlsx downloaded.");
    QTest::newRow("renamed") << QStringLiteral("g3.xlsx") << QStringLiteral("g3.xlsx downloaded.");
}

void Gstr1ReportScreenTest::excelMessageNamesTheSavedFile()
{
    QFETCH(QString, savedAs);
    QFETCH(QString, message);
    Gstr1ScreenSession s;
    s.server.onJson("GET", gstr1ScreenPath, 200, gstr1ScreenReply());
    s.server.on("GET", gstr1ScreenPath + "/export.xlsx", [](const httplib::Request &, httplib::Response &res) {
        ReportFixture::reply(res, 200, "PK\x03\x04", ReportFixture::xlsxType);
    });
    s.files.savedAs = savedAs;
    s.open();
    QTRY_VERIFY(s.shown("reportShowing"));
    s.child<QPushButton>("exportExcelButton")->click();
    QTRY_COMPARE(s.files.saved.size(), 1);
    QCOMPARE(s.files.saved.at(0).suggestedName, QStringLiteral("gstr1.xlsx"));
    QTRY_COMPARE(s.snack(), message);
}

TESSALY_TEST(Gstr1ReportScreenTest)
