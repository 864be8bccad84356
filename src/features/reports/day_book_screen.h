#pragma once

#include "core/reports/sales_purchase_report_models.h"
#include "features/reports/report_screen_frame.h"
#include "features/reports/report_table_model.h"

class DayBookController;
class ReportDonutCard;
class ReportSummaryCard;
class ReportTable;

// The business activity of a period: every sale, purchase and expense with the totals in and out,
// their net and a ring chart by type. Not money movement, which its note says.
class DayBookScreen : public ReportScreenFrame {
    Q_OBJECT
public:
    explicit DayBookScreen(const StoreSession &session, QWidget *parent = nullptr);

    // The entries as the table shows them.
    static QList<ReportRow> entryRows(const DayBookReport &report);

    DayBookController *dayBookController() const;
    ReportSummaryCard *summary() const { return m_summary; }
    ReportDonutCard *byType() const { return m_byType; }
    ReportTable *entries() const { return m_entries; }

protected:
    ReportController *makeController(ApiClient api, AuthController &auth, Clock &clock) override;
    QWidget *buildBody(const AppTheme &theme) override;
    void refreshBody() override;
    std::function<QByteArray()> pdfBuild() const override;
    std::optional<std::pair<QDateTime, QDateTime>> heldPeriod() const override;

private:
    ReportSummaryCard *m_summary = nullptr;
    ReportDonutCard *m_byType = nullptr;
    ReportTable *m_entries = nullptr;
    const void *m_shownEntries = nullptr;
};
