/*
 * Lays out invoices as PDF: each view becomes one flow of elements, added to a document that all
 * the invoices of a call share. The theme named by the seller is resolved once per invoice into an
 * InvoiceStyle, which the header, the items table and the summary box then draw from. Small
 * helpers build lines and rows, and addInvoicePage stacks the parts in reading order. The summary
 * prints the bill's own figures, while the table works out each line's gross, taxable value and
 * total as it is built.
 */
#include "core/invoice/invoice_pdf_builder.h"

#include "core/common/date_text.h"
#include "core/common/ist_time.h"
#include "core/common/number_format.h"
#include "core/common/paise.h"
#include "core/common/settlement_lines.h"
#include "core/invoice/invoice_theme.h"
#include "core/pdf/pdf_kit.h"
#include "platform/pdf/pdf_elements.h"

namespace {

// The colours and styles one invoice is drawn with.
struct InvoiceStyle {
    QColor primary;
    // Drawn as the sidebar bar and its rule, the line above the invoice total and that total's
    // text.
    QColor accent;
    // Fills the table's heading row and the summary box.
    QColor light;
    // Text colour for the banner, whose fill is the primary colour.
    QColor onPrimary;
    InvoiceThemeLayout layout;

    static InvoiceStyle of(const InvoiceView &view)
    {
        // A wire name that matches no theme yields classic, so the invoice is still drawn. The
        // values below follow the members' order, which the brace initialisation relies on.
        const InvoiceTheme theme = InvoiceThemeX::fromWire(view.organization.invoiceTheme);
        return {InvoiceThemeX::primaryColor(theme), InvoiceThemeX::accentColor(theme),
                InvoiceThemeX::lightColor(theme), InvoiceThemeX::isPrimaryDark(theme) ? Qt::white : Qt::black,
                InvoiceThemeX::layout(theme)};
    }

    PdfElement section(const QString &text) const { return pdf::text(text, {.color = primary, .bold = true}); }
};

QString amount(double value)
{
    return formatDecimal(value, 2);
}

// "-" for nothing: a discount or tax of zero reads as absent in the table.
QString amountOrDash(double value)
{
    // Tested before formatting, so a negative value gives the dash as well.
    return value > 0 ? amount(value) : QStringLiteral("-");
}

QString formatDateTime(const QDateTime &instant)
{
    // Day and time both come from the ist helpers, so they agree with each other around midnight.
    return paddedDateText(istDate(instant)) + QLatin1Char(' ') + istTimeText(instant);
}

PdfElement headerColumns(const InvoiceView &view, const std::optional<QColor> &textColor)
{
    const Bill &bill = view.bill;
    const InvoiceOrganization &seller = view.organization;
    const auto line = [&textColor](const QString &text, PdfTextStyle style = {}) {
        // Set after the style is passed in and so overwrites any colour in it; callers choose only
        // size and weight.
        style.color = textColor;
        return pdf::text(text, style);
    };

    std::vector<PdfElement> left{line(seller.name, {.size = 20, .bold = true})};
    if (seller.address)
        left.push_back(line(*seller.address));
    if (seller.phone)
        left.push_back(line(QStringLiteral("Phone: ") + *seller.phone));
    if (seller.gstin)
        left.push_back(line(QStringLiteral("GSTIN: ") + *seller.gstin));

    std::vector<PdfElement> right{
        line(invoiceDocumentTitle(view.kind), {.size = 16, .bold = true}),
        line(bill.invoiceNumber),
        line(formatDateTime(bill.billDate)),
    };
    if (bill.createdByName)
        right.push_back(line(QStringLiteral("Billed by: ") + *bill.createdByName, {.size = 9}));

    return pdf::row({pdf::expanded(pdf::column(std::move(left))),
                     pdf::column(std::move(right), {.crossAxis = PdfCrossAxis::End})},
                    {.mainAxis = PdfMainAxis::SpaceBetween, .crossAxis = PdfCrossAxis::Start});
}

PdfElement buildHeader(const InvoiceView &view, const InvoiceStyle &style)
{
    // Only the banner puts the header text on a coloured fill, so it alone passes a text colour;
    // the other layouts leave it unset.
    switch (style.layout) {
    case InvoiceThemeLayout::banner:
        return pdf::box({.fillWidth = true, .padding = PdfEdgeInsets::all(16), .fill = style.primary, .radius = 4},
                        headerColumns(view, style.onPrimary));
    case InvoiceThemeLayout::sidebarAccent:
        return pdf::column({
            pdf::row({pdf::box({.width = 6, .height = 60, .fill = style.accent}), pdf::gap(12),
                      pdf::expanded(headerColumns(view, std::nullopt))}),
            pdf::gap(10),
            pdf::rule(2, style.accent),
        });
    case InvoiceThemeLayout::plain:
        break;
    }
    return headerColumns(view, std::nullopt);
}

// Heading and body rows share this, so their cells get the same padding; only the heading is
// marked to repeat, for a table that runs over several pages.
PdfTableRow tableRow(const QStringList &cells, const PdfTextStyle &style, std::optional<QColor> fill, bool header)
{
    PdfTableRow row{.fill = fill, .padding = PdfEdgeInsets::symmetric(3, 4), .repeat = header};
    for (qsizetype c = 0; c < cells.size(); ++c) {
        // Numbers sit at the right edge. The cell alignment places the text block and the text
        // alignment the lines within it, so the two must change together.
        PdfAlignment alignment = PdfAlignment::centerRight();
        PdfTextAlign textAlign = PdfTextAlign::Right;
        // The first column is the exception: left in a body row, centred in the heading.
        if (c == 0) {
            alignment = header ? PdfAlignment::center() : PdfAlignment::centerLeft();
            textAlign = header ? PdfTextAlign::Center : PdfTextAlign::Left;
        }
        row.cells.emplace_back(pdf::text(cells[c], style, {.align = textAlign}), alignment);
    }
    return row;
}

// With a bill discount, each line shows its share of it in a column of its own and its taxable
// value after it, the value its tax was worked out on, so that the columns add up to the totals
// below them.
PdfElement itemsTable(const Bill &bill, const InvoiceStyle &style)
{
    // One flag decides on headings, widths and cells alike: 13 columns without a bill discount, 14
    // with one. The three must agree, or values slide under the wrong heading.
    const bool billDiscount = bill.billDiscountAmount > 0;
    QStringList headers{"Item", "Qty", "Rate", "Gross", "Disc", "Taxable", "GST%", "CGST", "SGST", "IGST", "Cess",
                        "Tax", "Total"};
    // Relative shares, not lengths: they add up to 13.1, so Item takes 2.4 / 13.1, about 18% of
    // the width, and about 17% once the extra 0.8 is in.
    std::vector<double> widths{2.4, 0.7, 1.0, 1.0, 0.8, 1.0, 0.7, 0.9, 0.9, 0.9, 0.8, 0.9, 1.1};
    if (billDiscount) {
        // Index 5 is the slot between Disc and Taxable; the widths and each row's cells use the
        // same one.
        headers.insert(5, QStringLiteral("Bill Disc"));
        widths.insert(widths.begin() + 5, 0.8);
    }

    PdfTable table{.fullWidth = true, .border = PdfTableBorder::all(1, Qt::black)};
    for (double width : widths)
        table.columnWidths.push_back(PdfColumnWidth::relative(width));
    table.rows.push_back(tableRow(headers, {.size = 7.5, .color = style.primary, .bold = true}, style.light, true));

    const PdfTextStyle body{.size = 7.5};
    // Read by item index below, so there has to be a share for each item even when the bill has no
    // discount.
    const QList<double> shares = bill.billDiscountShares();
    for (qsizetype i = 0; i < bill.items.size(); ++i) {
        const BillItem &item = bill.items[i];
        // A line with a taxable amount of 200.00 and a share of 20.00 shows 180.00 here; with
        // 32.40 of tax its Total is 212.40.
        const double taxable = sumRupees({item.taxableAmount, -shares[i]});
        // Same order as the headings. Gross is price times quantity before any discount; GST% adds
        // the three rates and leaves out cess, which has its own column.
        QStringList cells{item.productName, formatQuantity(item.quantity), amount(item.unitPriceAtSale),
                          amount(item.unitPriceAtSale * item.quantity), amountOrDash(item.itemDiscountAmount),
                          amount(taxable), formatRate(item.cgstPercent + item.sgstPercent + item.igstPercent),
                          amountOrDash(item.cgstAmount), amountOrDash(item.sgstAmount), amountOrDash(item.igstAmount),
                          amountOrDash(item.cessAmount), amount(item.taxAmount()),
                          amount(sumRupees({taxable, item.taxAmount()}))};
        if (billDiscount)
            cells.insert(5, amountOrDash(shares[i]));
        table.rows.push_back(tableRow(cells, body, std::nullopt, false));
    }
    return pdf::table(std::move(table));
}

PdfElement summaryLine(const QString &label, double value, PdfTextStyle style = {})
{
    // Fills in a size only where the style has none: the bold lines become 11, the invoice total
    // keeps its 13.
    if (!style.size)
        style.size = 11;
    return pdf::box({.padding = {.top = 2, .bottom = 2}},
                    pdf::row({pdf::box({.width = 130}, pdf::text(label, style)),
                              pdf::box({.width = 80, .alignment = PdfAlignment::centerRight()},
                                       pdf::text(amount(value), style, {.align = PdfTextAlign::Right}))}));
}

// A note between the total and the due: its number and amount on one line, the day and how it
// settled under the number. Other lines (what was paid, refunded or kept) as the summary's.
PdfElement settlementLine(const SettlementLine &line)
{
    if (line.detail.isEmpty())
        return summaryLine(line.label, line.amount);
    const PdfTextStyle style{.size = 11};
    // Aligned to the start, the amount stays level with the label although the detail makes the
    // left side taller.
    return pdf::box({.padding = {.top = 2, .bottom = 2}},
                    pdf::row({pdf::box({.width = 130},
                                       pdf::column({pdf::text(line.label, style),
                                                    pdf::text(line.detail,
                                                              {.size = 8, .color = QColor(0x75, 0x75, 0x75)})})),
                              pdf::box({.width = 80, .alignment = PdfAlignment::topRight()},
                                       pdf::text(amount(line.amount), style, {.align = PdfTextAlign::Right}))},
                             {.crossAxis = PdfCrossAxis::Start}));
}

// Adds the rows in the order the total is reached: subtotal, discount, taxes, GLS, rounding,
// total. Discount, tax, GLS and rounding rows are left out when zero, while subtotal, taxable
// amount and invoice total are shown regardless.
PdfElement summaryBox(const InvoiceView &view, const InvoiceStyle &style)
{
    const Bill &bill = view.bill;
    const PdfTextStyle bold{.bold = true};
    std::vector<PdfElement> rows{summaryLine(QStringLiteral("Subtotal"), bill.subtotal)};
    // The discount is held as a positive amount and negated for print: 50 shows as -50.00.
    if (bill.billDiscountAmount > 0)
        rows.push_back(summaryLine(QStringLiteral("Discount"), -bill.billDiscountAmount));
    rows.push_back(summaryLine(QStringLiteral("Taxable amount"), bill.taxableAmount));
    if (bill.cgstAmount > 0)
        rows.push_back(summaryLine(QStringLiteral("CGST"), bill.cgstAmount));
    if (bill.sgstAmount > 0)
        rows.push_back(summaryLine(QStringLiteral("SGST/UTGST"), bill.sgstAmount));
    if (bill.igstAmount > 0)
        rows.push_back(summaryLine(QStringLiteral("IGST"), bill.igstAmount));
    if (bill.cessAmount > 0)
        rows.push_back(summaryLine(QStringLiteral("Cess"), bill.cessAmount));
    const double totalTax = bill.taxAmount();
    if (totalTax > 0)
        rows.push_back(summaryLine(QStringLiteral("Total tax"), totalTax, bold));
    if (bill.glsAmount > 0)
        rows.push_back(summaryLine(QStringLiteral("GLS"), bill.glsAmount));
    // Compared with zero, not tested as positive, because rounding goes either way: 999.60 to 1000
    // is +0.40, 1000.30 to 1000 is -0.30.
    if (bill.roundingAdjustment != 0)
        rows.push_back(summaryLine(QStringLiteral("Rounding"), bill.roundingAdjustment));
    rows.push_back(pdf::box({.padding = {.top = 4, .bottom = 4}}, pdf::rule(1, style.accent)));
    rows.push_back(summaryLine(QStringLiteral("Invoice total"), bill.grandTotal,
                               {.size = 13, .color = style.accent, .bold = true}));
    // Quotations, proforma invoices and sale orders end at the invoice total.
    if (invoiceDocumentShowsPayments(view.kind)) {
        // Total less the notes, less what was paid with what the notes gave back, is Due.
        for (const SettlementLine &line :
             settlementLines(bill.creditNotes, DueNote::creditNoteWords(), bill.paidAmount))
            rows.push_back(settlementLine(line));
        rows.push_back(summaryLine(QStringLiteral("Due"), bill.dueAmount, bold));
    }
    return pdf::box({.width = 230, .padding = PdfEdgeInsets::all(12), .fill = style.light, .radius = 6},
                    pdf::column(std::move(rows), {.crossAxis = PdfCrossAxis::End}));
}

void addInvoicePage(PdfKit &kit, const InvoiceView &view)
{
    const InvoiceStyle style = InvoiceStyle::of(view);
    std::vector<PdfElement> content{buildHeader(view, style), pdf::gap(20)};
    // Without a customer the whole block goes, its heading and gap included.
    if (const auto &customer = view.customer) {
        content.push_back(style.section(QStringLiteral("Bill to")));
        content.push_back(pdf::text(customer->name));
        if (customer->phone)
            content.push_back(pdf::text(*customer->phone));
        if (customer->address)
            content.push_back(pdf::text(*customer->address));
        if (customer->gstin)
            content.push_back(pdf::text(QStringLiteral("GSTIN: ") + *customer->gstin));
        content.push_back(pdf::gap(16));
    }
    content.push_back(style.section(QStringLiteral("Items")));
    content.push_back(pdf::gap(6));
    content.push_back(itemsTable(view.bill, style));
    content.push_back(pdf::gap(16));
    content.push_back(pdf::align(PdfAlignment::topRight(), summaryBox(view, style)));
    // Absent and empty notes both drop the section, so no heading stands over nothing.
    if (view.bill.notes && !view.bill.notes->isEmpty()) {
        content.push_back(pdf::gap(16));
        content.push_back(style.section(QStringLiteral("Notes")));
        content.push_back(pdf::text(*view.bill.notes));
    }
    content.push_back(pdf::gap(24));
    content.push_back(pdf::align(PdfAlignment::topCenter(),
                                 pdf::text(QStringLiteral("Thank you for your business."),
                                           {.size = 9, .color = QColor(0x75, 0x75, 0x75), .italic = true})));
    // One flow per invoice, which is what starts it on a new page. The content is moved out and
    // must not be used after this call.
    kit.document().addFlow({.format = PdfPageFormat::a4().withMargin(32),
                            .content = std::move(content),
                            .footer = kit.footer()});
}

} // namespace

QByteArray buildInvoicePdf(const InvoiceView &view)
{
    // A list of one, so single and bulk invoices share the same layout path.
    return buildInvoicesPdf({view});
}

QByteArray buildInvoicesPdf(const QList<InvoiceView> &views)
{
    // Created once for all views, so that their flows end up in one document with page footers
    // that count through it; saving has to wait until the last flow is added.
    PdfKit kit = PdfKit::create();
    for (const InvoiceView &view : views)
        addInvoicePage(kit, view);
    return kit.document().save();
}
