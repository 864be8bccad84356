#include "core/customer/party_ledger_pdf_builder.h"

#include "core/common/date_text.h"
#include "core/common/ist_time.h"
#include "core/common/number_format.h"
#include "core/pdf/pdf_kit.h"
#include "platform/pdf/pdf_elements.h"

namespace {

QString money(double value)
{
    return QStringLiteral("₹") + formatDecimal(value, 2);
}

// A debit or credit cell: empty when it rounds to nothing, a negative one with its sign.
QString sideText(double value)
{
    const QString text = formatDecimal(value, 2);
    return text == QLatin1String("0.00") ? QString() : text;
}

} // namespace

QByteArray buildPartyLedgerPdf(const PartyLedger &ledger)
{
    PdfKit kit = PdfKit::create();
    std::vector<QStringList> rows;
    rows.reserve(size_t(ledger.entries.size()));
    for (const PartyLedgerEntry &entry : ledger.entries) {
        rows.push_back({paddedDateText(istDate(entry.date)), entry.description, sideText(entry.debit),
                        sideText(entry.credit), formatDecimal(entry.balance, 2)});
    }
    const std::map<int, PdfAlignment> amounts{{2, PdfAlignment::centerRight()},
                                              {3, PdfAlignment::centerRight()},
                                              {4, PdfAlignment::centerRight()}};
    std::vector<PdfElement> content{
        kit.header(ledger.customer.name, QStringLiteral("Party Ledger -- All-time")),
        kit.statCards({
            PdfStat(QStringLiteral("Total Billed"), money(ledger.totalBilled)),
            PdfStat(QStringLiteral("Total Paid"), money(ledger.totalPaid)),
            PdfStat(QStringLiteral("Total Due"), money(ledger.totalDue), true, ledger.totalDue > 0),
        }),
        pdf::gap(20),
        kit.sectionTitle(QStringLiteral("Statement")),
        kit.table({QStringLiteral("Date"), QStringLiteral("Description"), QStringLiteral("Debit"),
                   QStringLiteral("Credit"), QStringLiteral("Balance")},
                  rows, amounts),
    };
    kit.document().addFlow(
        {.format = PdfPageFormat::a4().withMargin(32), .content = std::move(content), .footer = kit.footer()});
    return kit.document().save();
}
