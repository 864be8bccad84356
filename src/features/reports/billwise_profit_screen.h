#pragma once

#include "features/reports/report_screen_frame.h"

class BillwiseProfitController;
class ReportDonutCard;
class ReportSummaryCard;
class ReportTable;

// Every sales bill of a period with its revenue, cost, profit and margin, the period's totals and
// the revenue split into cost and profit.
class BillwiseProfitScreen : public ReportScreenFrame {
    Q_OBJECT
public:
    explicit BillwiseProfitScreen(const StoreSession &session, QWidget *parent = nullptr);

    BillwiseProfitController *billwiseController() const;
    ReportSummaryCard *totals() const { return m_totals; }
    ReportDonutCard *breakdown() const { return m_breakdown; }
    ReportTable *table() const { return m_table; }

protected:
    ReportController *makeController(ApiClient api, AuthController &auth, Clock &clock) override;
    QWidget *buildBody(const AppTheme &theme) override;
    void refreshBody() override;
    std::function<QByteArray()> pdfBuild() const override;
    std::optional<std::pair<QDateTime, QDateTime>> heldPeriod() const override;

private:
    ReportSummaryCard *m_totals = nullptr;
    ReportDonutCard *m_breakdown = nullptr;
    ReportTable *m_table = nullptr;
};
