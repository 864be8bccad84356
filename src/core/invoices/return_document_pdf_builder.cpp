#include "core/invoices/return_document_pdf_builder.h"

#include "core/common/date_text.h"
#include "core/common/ist_time.h"
#include "core/common/number_format.h"
#include "core/pdf/pdf_kit.h"
#include "platform/pdf/pdf_elements.h"

namespace {

QString settlementLine(const std::optional<QString> &refundMethod)
{
    if (refundMethod == QStringLiteral("CREDIT_NOTE"))
        return QStringLiteral("Issued as store credit");
    if (refundMethod == QStringLiteral("DEBIT_NOTE"))
        return QStringLiteral("Issued as debit note");
    return QStringLiteral("Refunded to account");
}

} // namespace

QByteArray buildReturnDocumentPdf(const InvoiceDocument &document, const Organization &store)
{
    PdfKit kit = PdfKit::create();
    const bool saleReturn = document.documentType == InvoiceDocument::saleReturn;
    const QString partyHeading = saleReturn ? QStringLiteral("Customer") : QStringLiteral("Supplier");
    const QString kind = saleReturn ? QStringLiteral("Sale Return") : QStringLiteral("Purchase Return");

    std::vector<QStringList> rows;
    rows.reserve(size_t(document.items.size()));
    for (const InvoiceDocumentItem &item : document.items)
        rows.push_back({item.productName, formatQuantity(item.quantity), formatDecimal(item.amount, 2)});
    const PdfElement parties = pdf::row(
        {pdf::expanded(pdf::column({kit.sectionTitle(partyHeading), pdf::text(document.partyName)})),
         pdf::expanded(pdf::column(
             {pdf::text(document.number, {}, {.align = PdfTextAlign::Right}),
              pdf::text(QStringLiteral("Date: ") + paddedDateText(istDate(document.date)), {},
                        {.align = PdfTextAlign::Right})},
             {.crossAxis = PdfCrossAxis::End}))},
        {.crossAxis = PdfCrossAxis::Start});

    std::vector<PdfElement> content{kit.header(store.name, kind), parties, pdf::gap(12)};
    if (document.reason)
        content.push_back(pdf::text(QStringLiteral("Reason: ") + *document.reason));
    content.push_back(pdf::text(settlementLine(document.refundMethod)));
    content.push_back(pdf::gap(16));
    content.push_back(kit.sectionTitle(QStringLiteral("Items returned")));
    content.push_back(kit.table({QStringLiteral("Item"), QStringLiteral("Qty"), QStringLiteral("Refund Amount")}, rows,
                                {{1, PdfAlignment::centerRight()}, {2, PdfAlignment::centerRight()}}));
    content.push_back(pdf::gap(16));
    content.push_back(kit.statCards({PdfStat(QStringLiteral("Total Refund"), formatMoney(document.amount), true)}));
    kit.document().addFlow(
        {.format = PdfPageFormat::a4().withMargin(32), .content = std::move(content), .footer = kit.footer()});
    return kit.document().save();
}
