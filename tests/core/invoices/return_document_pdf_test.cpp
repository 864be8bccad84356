#include "return_document_pdf_test.h"

#include "core/invoices/invoices_report.h"
#include "core/invoices/return_document_pdf_builder.h"
#include "support/inspected_pdf.h"
#include "support/invoices_json.h"
#include "support/test_main.h"

#include <QTest>

namespace {

Organization returnPdfStore()
{
    Organization organization;
    organization.id = QStringLiteral("org_a");
    organization.name = QStringLiteral("Asha's Shop");
    return organization;
}

// The register's sale return (two lines, store credit, dated 20:00Z on 4 March) with changes.
InvoiceDocument invoiceRegisterReturn(const QString &type, const Json &refundMethod, bool withReason)
{
    Json json = invoicesReportJson()["documents"][0];
    json["documentType"] = type.toStdString();
    json["refundMethod"] = refundMethod;
    if (!withReason)
        json.erase("reason");
    return InvoiceDocument::fromJson(json);
}

QString returnDocumentPdfText(const QByteArray &bytes)
{
    const InspectedPdf pdf(bytes);
    return pdf.isReady() ? pdf.flatText() : QString();
}

} // namespace

void ReturnDocumentPdfTest::saysWhatCameBackAndHow_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("refundMethod"); // JSON
    QTest::addColumn<bool>("withReason");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("absent");
    QTest::newRow("sale return, store credit")
        << "SALE_RETURN" << QByteArray("\"CREDIT_NOTE\"") << true
        << QStringList{"Asha's Shop", "Sale Return", "Customer", "Asha Traders", "SR-4", "Date: 05/03/2026",
                       "Reason: Torn packet", "Issued as store credit", "Items returned", "Item Qty Refund Amount",
                       "Toor Dal 1 kg 1.50 150.00", "Tata Salt 1 kg 1.00 7.50", "Total Refund", "₹157.50"}
        << QStringList{"Supplier", "Purchase Return", "₹150.00"};
    QTest::newRow("purchase return, debit note")
        << "PURCHASE_RETURN" << QByteArray("\"DEBIT_NOTE\"") << false
        << QStringList{"Purchase Return", "Supplier", "Issued as debit note"}
        << QStringList{"Customer", "Reason:", "store credit"};
    QTest::newRow("refund method missing") << "PURCHASE_RETURN" << QByteArray("null") << true
                                           << QStringList{"Refunded to account"}
                                           << QStringList{"Issued as"};
    QTest::newRow("another settlement word") << "SALE_RETURN" << QByteArray("\"UPI\"") << true
                                             << QStringList{"Refunded to account", "Customer"}
                                             << QStringList{"UPI"};
    QTest::newRow("unknown document type") << "DELIVERY" << QByteArray("\"ACCOUNT\"") << true
                                           << QStringList{"Purchase Return", "Supplier"}
                                           << QStringList{"Sale Return", "DELIVERY"};
}

// Kind, party heading and settlement follow the document; the date is India's day.
void ReturnDocumentPdfTest::saysWhatCameBackAndHow()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, refundMethod);
    QFETCH(bool, withReason);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, absent);
    const QString text = returnDocumentPdfText(
        buildReturnDocumentPdf(invoiceRegisterReturn(type, Json::parse(refundMethod.toStdString()), withReason),
                               returnPdfStore()));
    QVERIFY(!text.isEmpty());
    for (const QString &expected : shown)
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in: ") + text));
    for (const QString &unexpected : absent)
        QVERIFY2(!text.contains(unexpected), qPrintable(unexpected + QStringLiteral(" in: ") + text));
}

void ReturnDocumentPdfTest::returnWithoutLinesHasTheHeadingRowAlone()
{
    Json json = invoicesReportJson()["documents"][0];
    json["items"] = nullptr;
    const QString text = returnDocumentPdfText(buildReturnDocumentPdf(InvoiceDocument::fromJson(json), returnPdfStore()));
    QVERIFY2(text.contains(QStringLiteral("Items returned Item Qty Refund Amount Total Refund")), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("Toor Dal")));
}

TESSALY_TEST(ReturnDocumentPdfTest)
