#pragma once

#include "core/reports/chart_slice_data.h"
#include "features/reports/report_screen_frame.h"
#include "features/reports/report_table_model.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

class ReportChartsRow;
class ReportSummaryCard;
class ReportTable;

// What the sales, purchase and expense registers share below the export row: the totals card, the
// breakdown donut beside the daily bars, then the heading and the table of every entry (or the
// register's empty text). Each register says what goes in them.
class RegisterReportScreen : public ReportScreenFrame {
    Q_OBJECT
public:
    ReportSummaryCard *summary() const { return m_summary; }
    ReportChartsRow *charts() const { return m_charts; }
    ReportTable *table() const { return m_table; }

protected:
    struct Layout {
        // The tiles' labels, in order, and whether each is emphasised.
        QList<std::pair<QString, bool>> tiles;
        QString breakdownTitle;
        QString breakdownCaption;
        QString tableHeading;
        QList<ReportColumn> columns;
        // The column that lists a row's products, cut to one line; -1 when there is none.
        int productsColumn = -1;
        QString emptyText;
        QString tableAccessibleName;
        // The ad slot stands between the charts and the table instead of at the column's foot.
        bool adBeforeTable = false;
    };

    RegisterReportScreen(const StoreSession &session, Settings settings, Layout layout, QWidget *parent);

    QWidget *buildBody(const AppTheme &theme) final;
    // The held register: the tiles' texts in order, the two charts' series and the table's rows.
    void showRegister(const QStringList &tileValues, const QList<ChartSliceData> &breakdown,
                      const QList<ChartSliceData> &dailyTrend, QList<ReportRow> rows);

private:
    Layout m_layout;
    ReportSummaryCard *m_summary = nullptr;
    ReportChartsRow *m_charts = nullptr;
    ReportTable *m_table = nullptr;
};
