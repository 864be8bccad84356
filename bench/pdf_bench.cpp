// Report PDFs through the kit: a one-page report of 30 rows, and long tables. Layout must grow
// linearly with the rows (the complexity line printed after the runs). A single word of a
// megabyte (pasted data) must wrap in linear time too.
#include "core/pdf/pdf_kit.h"
#include "platform/pdf/pdf_document.h"
#include "platform/pdf/pdf_elements.h"
#include "platform/pdf/pdf_theme.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

std::vector<QStringList> rows(int count)
{
    std::vector<QStringList> result;
    result.reserve(size_t(count));
    for (int i = 1; i <= count; ++i) {
        result.push_back({QStringLiteral("%1/03/2025").arg(1 + i % 28, 2, 10, QLatin1Char('0')),
                          QStringLiteral("Invoice INV-%1 to Sharma General Stores").arg(i),
                          QString::number(i * 150.25, 'f', 2), i % 3 == 0 ? QStringLiteral("500.00") : QString(),
                          QString::number(i * 97.5, 'f', 2)});
    }
    return result;
}

QByteArray report(const std::vector<QStringList> &body)
{
    PdfKit kit = PdfKit::create();
    kit.document().addFlow({
        .format = PdfPageFormat::a4().withMargin(32),
        .content = {kit.header("Sharma General Stores", "Party Ledger -- All-time"),
                    kit.statCards({PdfStat("Total Billed", "₹1,24,500.00"), PdfStat("Total Paid", "₹98,000.00"),
                                   PdfStat("Total Due", "₹26,500.00", true, true)}),
                    pdf::gap(20), kit.sectionTitle("Statement"),
                    kit.table({"Date", "Description", "Debit", "Credit", "Balance"}, body,
                              {{2, PdfAlignment::centerRight()}, {3, PdfAlignment::centerRight()}, {4, PdfAlignment::centerRight()}})},
        .footer = kit.footer(),
    });
    return kit.document().save();
}

void kitReport(benchmark::State &state)
{
    const std::vector<QStringList> body = rows(int(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        const QByteArray pdf = report(body);
        bytes = size_t(pdf.size());
        benchmark::DoNotOptimize(pdf.constData());
    }
    state.SetComplexityN(state.range(0));
    state.counters["kB"] = double(bytes) / 1024;
}

// Many short documents in one file, each its own flow: a stand-in for the bulk invoice export
// (a header and a 13-column table of 30 lines per invoice).
void manyFlows(benchmark::State &state)
{
    const QStringList headers{"Item", "Qty", "Rate", "Gross", "Disc", "Taxable", "GST%", "CGST", "SGST", "IGST", "Cess", "Tax", "Total"};
    std::vector<QStringList> lines;
    for (int i = 1; i <= 30; ++i) {
        lines.push_back({QStringLiteral("Product %1, 500 g pack").arg(i), "2.00", "120.00", "240.00", "-", "240.00", "18%",
                         "21.60", "21.60", "-", "-", "43.20", "283.20"});
    }
    for (auto _ : state) {
        PdfKit kit = PdfKit::create();
        for (int invoice = 1; invoice <= state.range(0); ++invoice) {
            kit.document().addFlow({
                .format = PdfPageFormat::a4().withMargin(32),
                .content = {kit.header(QStringLiteral("TAX INVOICE INV-%1").arg(invoice), "Sharma General Stores"),
                            kit.table(headers, lines, {}, 7.5)},
                .footer = kit.footer(),
            });
        }
        const QByteArray pdf = kit.document().save();
        benchmark::DoNotOptimize(pdf.constData());
    }
}

// One word of 1 MiB with nothing to break at: broken between characters into lines of the
// content width, measured alone and as a whole document.
QString megabyteWord()
{
    const QString piece = QStringLiteral("Tessaly0123456789");
    return piece.repeated((1 << 20) / piece.size() + 1).left(1 << 20);
}

void longWordLayout(benchmark::State &state)
{
    const QString word = megabyteWord();
    const PdfTheme theme = PdfTheme::standard();
    double height = 0;
    for (auto _ : state) {
        // A new node each time: a node keeps its layouts.
        height = pdf::text(word).layout(theme, PdfConstraints::loose(531.28)).height();
        benchmark::DoNotOptimize(height);
    }
    state.counters["lines"] = height / pdf::text("X").layout(theme, {}).height();
}

void longWordDocument(benchmark::State &state)
{
    const QString word = megabyteWord();
    for (auto _ : state) {
        PdfDocument document;
        document.addFlow({.format = PdfPageFormat::a4().withMargin(32), .content = {pdf::text(word)}});
        const QByteArray pdf = document.save();
        benchmark::DoNotOptimize(pdf.constData());
    }
}

} // namespace

BENCHMARK(longWordLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(longWordDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(manyFlows)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(kitReport)->Arg(30)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
