#include "core/purchases/purchase_pdf_builder.h"

#include "core/common/date_text.h"
#include "core/common/ist_time.h"
#include "core/common/number_format.h"
#include "core/common/paise.h"
#include "core/common/settlement_lines.h"
#include "core/pdf/pdf_kit.h"
#include "core/purchases/purchase_reference_text.h"
#include "platform/pdf/pdf_elements.h"

namespace {

bool isSet(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}

QString amount(double value)
{
    return formatDecimal(value, 2);
}

PdfElement partiesBlock(const PdfKit &kit, const Purchase &purchase)
{
    std::vector<PdfElement> supplier{kit.sectionTitle(QStringLiteral("Supplier")), pdf::text(purchase.supplierName)};
    if (isSet(purchase.supplierPhone))
        supplier.push_back(pdf::text(*purchase.supplierPhone));
    if (isSet(purchase.supplierGstin))
        supplier.push_back(pdf::text(QStringLiteral("GSTIN: ") + *purchase.supplierGstin));
    const QString reference = purchaseReferenceText(purchase.referenceNumber);
    std::vector<PdfElement> document{
        pdf::text(QStringLiteral("Reference: ") + reference, {}, {.align = PdfTextAlign::Right}),
        pdf::text(QStringLiteral("Date: ") + paddedDateText(istDate(purchase.purchaseDate)), {},
                  {.align = PdfTextAlign::Right}),
    };
    return pdf::row({pdf::expanded(pdf::column(std::move(supplier))),
                     pdf::expanded(pdf::column(std::move(document), {.crossAxis = PdfCrossAxis::End}))},
                    {.crossAxis = PdfCrossAxis::Start});
}

// The purchase's debit notes, each with its number, day, how it settled and what it is worth,
// and what they, the payments and the due make of the grand total above them.
std::vector<PdfElement> debitNotesBlock(const PdfKit &kit, const Purchase &purchase)
{
    const DueNote::Words words = DueNote::debitNoteWords();
    std::vector<QStringList> rows;
    for (const DueNote &note : purchase.debitNotes) {
        rows.push_back({note.number, paddedDateText(istDate(note.appliedAt)), note.settlementText(words),
                        amount(note.amount)});
    }
    std::vector<PdfStat> stats{PdfStat(QStringLiteral("Debit notes"),
                                       formatMoney(sumRupees(purchase.debitNotes, &DueNote::amount)))};
    // What was paid, and what the notes paid back or left as credit; the notes are in the table.
    for (const SettlementLine &line : settlementLines(purchase.debitNotes, words, purchase.paidAmount)) {
        if (line.detail.isEmpty())
            stats.push_back(PdfStat(line.label, formatMoney(line.amount)));
    }
    stats.push_back(PdfStat(QStringLiteral("Due"), formatMoney(purchase.dueAmount), true));
    return {
        pdf::gap(16),
        kit.sectionTitle(QStringLiteral("Debit notes")),
        kit.table({QStringLiteral("Debit note"), QStringLiteral("Date"), QStringLiteral("Settled"),
                   QStringLiteral("Amount")},
                  rows, {{3, PdfAlignment::centerRight()}}),
        pdf::gap(16),
        kit.statCards(stats),
    };
}

} // namespace

QByteArray buildPurchasePdf(const Purchase &purchase, const Organization &organization)
{
    PdfKit kit = PdfKit::create();
    std::vector<QStringList> rows;
    rows.reserve(size_t(purchase.items.size()));
    for (const PurchaseItemView &item : purchase.items) {
        rows.push_back({item.productName, amount(item.quantity), amount(item.purchaseRateAtPurchase),
                        amount(item.taxAmount()), amount(item.taxableAmount)});
    }
    const std::map<int, PdfAlignment> figures{{1, PdfAlignment::centerRight()},
                                              {2, PdfAlignment::centerRight()},
                                              {3, PdfAlignment::centerRight()},
                                              {4, PdfAlignment::centerRight()}};
    std::vector<PdfElement> content{
        kit.header(organization.name, QStringLiteral("Purchase record")),
        partiesBlock(kit, purchase),
        pdf::gap(16),
        kit.sectionTitle(QStringLiteral("Items")),
        kit.table({QStringLiteral("Item"), QStringLiteral("Qty"), QStringLiteral("Rate"), QStringLiteral("GST"),
                   QStringLiteral("Total")},
                  rows, figures),
        pdf::gap(16),
        kit.statCards({
            PdfStat(QStringLiteral("Subtotal"), formatMoney(purchase.taxableAmount)),
            PdfStat(QStringLiteral("GST"), formatMoney(purchase.taxAmount())),
            PdfStat(QStringLiteral("Grand Total"), formatMoney(purchase.grandTotal), true),
        }),
    };
    if (!purchase.debitNotes.isEmpty()) {
        for (PdfElement &element : debitNotesBlock(kit, purchase))
            content.push_back(std::move(element));
    }
    if (isSet(purchase.notes)) {
        content.push_back(pdf::gap(16));
        content.push_back(kit.noteCard(*purchase.notes));
    }
    kit.document().addFlow(
        {.format = PdfPageFormat::a4().withMargin(32), .content = std::move(content), .footer = kit.footer()});
    return kit.document().save();
}
