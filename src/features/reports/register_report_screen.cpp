#include "features/reports/register_report_screen.h"

#include "features/reports/report_charts_row.h"
#include "features/reports/report_product_names_delegate.h"
#include "features/reports/report_summary_card.h"
#include "features/reports/report_table.h"
#include "ui/widgets/label_factory.h"
#include "ui/widgets/varomint_native_ad.h"

#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

ReportScreenFrame::Settings registerFrameSettings(ReportScreenFrame::Settings settings, bool adInBody)
{
    settings.bodyPlacesAd = adInBody;
    return settings;
}

} // namespace

RegisterReportScreen::RegisterReportScreen(const StoreSession &session, Settings settings, Layout layout,
                                           QWidget *parent)
    : ReportScreenFrame(session, registerFrameSettings(std::move(settings), layout.adBeforeTable), parent)
    , m_layout(std::move(layout))
{
}

QWidget *RegisterReportScreen::buildBody(const AppTheme &theme)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // With the frame's own spacing, 24 below the export row.
    column->addSpacing(24 - 16);

    m_summary = new ReportSummaryCard(theme, m_layout.tiles, body);
    m_summary->setObjectName(QStringLiteral("registerSummary"));
    column->addWidget(m_summary);
    column->addSpacing(32);

    m_charts = new ReportChartsRow(theme, m_layout.breakdownTitle, m_layout.breakdownCaption, body);
    m_charts->setObjectName(QStringLiteral("registerCharts"));
    column->addWidget(m_charts);
    column->addSpacing(32);

    if (m_layout.adBeforeTable) {
        auto *ad = new VaromintNativeAd(body);
        ad->setObjectName(QStringLiteral("registerAd"));
        column->addWidget(ad);
        column->addSpacing(32);
    }

    QLabel *heading = createLabel(m_layout.tableHeading, theme, {.role = AppTheme::TitleMedium}, body);
    heading->setObjectName(QStringLiteral("registerHeading"));
    column->addWidget(heading);
    column->addSpacing(8);

    m_table = new ReportTable(theme, m_layout.columns, m_layout.emptyText, body);
    m_table->setObjectName(QStringLiteral("registerTable"));
    m_table->view()->setAccessibleName(m_layout.tableAccessibleName);
    if (m_layout.productsColumn >= 0)
        m_table->view()->setItemDelegateForColumn(m_layout.productsColumn, new ReportProductNamesDelegate(m_table));
    column->addWidget(m_table);
    if (!m_layout.adBeforeTable) {
        // The frame's own spacing makes up the rest of the gap before the ad slot.
        column->addSpacing(32 - 16);
    }
    return body;
}

void RegisterReportScreen::showRegister(const QStringList &tileValues, const QList<ChartSliceData> &breakdown,
                                        const QList<ChartSliceData> &dailyTrend, QList<ReportRow> rows)
{
    m_summary->setValues(tileValues);
    m_charts->setData(breakdown, dailyTrend);
    m_table->setRows(std::move(rows));
}

#include "moc_register_report_screen.cpp"
