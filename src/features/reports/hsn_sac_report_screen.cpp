#include "features/reports/hsn_sac_report_screen.h"

#include "core/common/number_format.h"
#include "core/reports/hsn_sac_report_controller.h"
#include "core/reports/hsn_sac_report_pdf.h"
#include "features/reports/hsn_sac_report_row.h"
#include "features/reports/report_note_box.h"
#include "features/reports/report_stat_tile.h"
#include "features/reports/report_table.h"
#include "platform/ui/flow_layout.h"

#include <QVBoxLayout>

namespace {

const QList<ReportPeriodType> everyReportPeriodType{ReportPeriodType::day,     ReportPeriodType::month,
                                                    ReportPeriodType::year,    ReportPeriodType::quarter,
                                                    ReportPeriodType::financialYear, ReportPeriodType::custom};

// A rounded box with a thin border round a widget.
QWidget *hsnSummaryBox(const AppTheme &theme, QWidget *child)
{
    auto *box = new QFrame;
    box->setObjectName(QStringLiteral("hsnSummaryBox"));
    box->setStyleSheet(QStringLiteral("#hsnSummaryBox { background: %1; border: 1px solid %2; border-radius: 12px; }")
                           .arg(theme.colors().surface.name(), theme.colors().outlineVariant.name()));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(child);
    return box;
}

} // namespace

HsnSacReportScreen::HsnSacReportScreen(const StoreSession &session, QWidget *parent)
    : ReportScreenFrame(session,
                        {.allowedTypes = everyReportPeriodType,
                         .fileStem = QStringLiteral("sales-summary-by-hsn-sac"),
                         .loadFailureText = QStringLiteral("Failed to load the HSN/SAC summary.")},
                        parent)
{
    setObjectName(QStringLiteral("hsnSacReportScreen"));
}

HsnSacReportController *HsnSacReportScreen::hsnController() const
{
    return static_cast<HsnSacReportController *>(controller());
}

ReportController *HsnSacReportScreen::makeController(ApiClient api, AuthController &auth, Clock &clock)
{
    return new HsnSacReportController(HsnSacReportRepository(std::move(api)), auth, clock, this);
}

QWidget *HsnSacReportScreen::buildBody(const AppTheme &theme)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    m_hint = new ReportNoteBox(
        theme,
        QStringLiteral("Some sales fall under \"Not set\" -- add an HSN/SAC code to those products (Products → edit) so "
                       "this report (and GSTR-1's HSN summary) is complete."),
        ReportNoteBox::Tone::warning, body);
    m_hint->setObjectName(QStringLiteral("hsnNotSetHint"));
    column->addWidget(m_hint);

    auto *totals = new QWidget;
    auto *totalsFlow = new FlowLayout(totals, 32, 12);
    totalsFlow->setContentsMargins(0, 0, 0, 0);
    const QList<std::pair<QString, bool>> tiles{{QStringLiteral("Taxable value"), false},
                                                {QStringLiteral("Total tax"), false},
                                                {QStringLiteral("Total value"), true}};
    for (const auto &[label, emphasised] : tiles) {
        auto *tile = new ReportStatTile(theme, label, emphasised, totals);
        totalsFlow->addWidget(tile);
        m_totals << tile;
    }
    column->addWidget(hsnSummaryBox(theme, totals));

    m_table = new ReportTable(theme,
                              {{QStringLiteral("HSN/SAC")},
                               {QStringLiteral("Qty"), true},
                               {QStringLiteral("Taxable Value"), true},
                               {QStringLiteral("CGST"), true},
                               {QStringLiteral("SGST"), true},
                               {QStringLiteral("IGST"), true},
                               {QStringLiteral("Cess"), true},
                               {QStringLiteral("Total Tax"), true},
                               {QStringLiteral("Total Value"), true}},
                              QStringLiteral("No sales in this period."), body);
    m_table->setObjectName(QStringLiteral("hsnTable"));
    column->addWidget(m_table);
    return body;
}

void HsnSacReportScreen::refreshBody()
{
    const std::optional<HsnSacSummaryReport> &report = hsnController()->report();
    if (!report)
        return;
    m_hint->setVisible(report->hasRowWithoutCode());
    m_totals.at(0)->setValue(formatMoney(report->totalTaxableAmount));
    m_totals.at(1)->setValue(formatMoney(report->totalTax));
    m_totals.at(2)->setValue(formatMoney(report->totalValue));
    QList<ReportRow> rows;
    rows.reserve(report->rows.size());
    for (const HsnSacSummaryRow &row : report->rows)
        rows.append(hsnSacReportRow(row));
    m_table->setRows(std::move(rows));
}

std::function<QByteArray()> HsnSacReportScreen::pdfBuild() const
{
    return [report = *hsnController()->report()] { return buildHsnSacReportPdf(report); };
}

std::optional<std::pair<QDateTime, QDateTime>> HsnSacReportScreen::heldPeriod() const
{
    const std::optional<HsnSacSummaryReport> &report = hsnController()->report();
    if (!report)
        return std::nullopt;
    return std::pair(report->from, report->to);
}

#include "moc_hsn_sac_report_screen.cpp"
