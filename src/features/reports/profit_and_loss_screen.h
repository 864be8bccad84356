#pragma once

#include "features/reports/report_screen_frame.h"

class ProfitAndLossController;
class ReportDonutCard;
class ReportSummaryCard;
class ReportTable;

// The profit and loss statement of a period: how the cost of goods sold is valued, the five
// figures, revenue by kind, and the bills and expenses behind the figures.
class ProfitAndLossScreen : public ReportScreenFrame {
    Q_OBJECT
public:
    explicit ProfitAndLossScreen(const StoreSession &session, QWidget *parent = nullptr);

    ProfitAndLossController *profitAndLossController() const;
    ReportSummaryCard *figures() const { return m_figures; }
    ReportDonutCard *revenueBreakdown() const { return m_breakdown; }
    ReportTable *revenueTable() const { return m_revenue; }
    ReportTable *expenseTable() const { return m_expenses; }

protected:
    ReportController *makeController(ApiClient api, AuthController &auth, Clock &clock) override;
    QWidget *buildBody(const AppTheme &theme) override;
    void refreshBody() override;
    std::function<QByteArray()> pdfBuild() const override;
    std::optional<std::pair<QDateTime, QDateTime>> heldPeriod() const override;

private:
    ReportSummaryCard *m_figures = nullptr;
    ReportDonutCard *m_breakdown = nullptr;
    ReportTable *m_revenue = nullptr;
    ReportTable *m_expenses = nullptr;
};
