#pragma once

#include "features/reports/report_screen_frame.h"

class FinancialDashboardController;
class ReportDonutRow;
class ReportStatWrap;

// The one-page financial report: the period's profit and loss and cash flow, today's balance
// sheet figures whatever the period, and rings of revenue, balances and assets.
class FinancialDashboardScreen : public ReportScreenFrame {
    Q_OBJECT
public:
    explicit FinancialDashboardScreen(const StoreSession &session, QWidget *parent = nullptr);

    FinancialDashboardController *dashboardController() const;
    ReportStatWrap *profitAndLoss() const { return m_profitAndLoss; }
    ReportStatWrap *cashFlow() const { return m_cashFlow; }
    ReportStatWrap *snapshot() const { return m_snapshot; }
    ReportDonutRow *charts() const { return m_charts; }

protected:
    ReportController *makeController(ApiClient api, AuthController &auth, Clock &clock) override;
    QWidget *buildBody(const AppTheme &theme) override;
    void refreshBody() override;
    std::function<QByteArray()> pdfBuild() const override;
    std::optional<std::pair<QDateTime, QDateTime>> heldPeriod() const override;

private:
    ReportStatWrap *m_profitAndLoss = nullptr;
    ReportStatWrap *m_cashFlow = nullptr;
    ReportStatWrap *m_snapshot = nullptr;
    ReportDonutRow *m_charts = nullptr;
};
