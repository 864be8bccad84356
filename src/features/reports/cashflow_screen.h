#pragma once

#include "features/reports/report_screen_frame.h"

class CashflowController;
class QLabel;
class ReportSummaryCard;
class ReportTable;

// The money that moved through the store's accounts in a period, in and out by type, with the
// expenses paid from no account kept apart below.
class CashflowScreen : public ReportScreenFrame {
    Q_OBJECT
public:
    explicit CashflowScreen(const StoreSession &session, QWidget *parent = nullptr);

    CashflowController *cashflowController() const;
    ReportSummaryCard *summary() const { return m_summary; }
    ReportTable *cashIn() const { return m_cashIn; }
    ReportTable *cashOut() const { return m_cashOut; }
    QLabel *otherExpenses() const { return m_otherExpenses; }

protected:
    ReportController *makeController(ApiClient api, AuthController &auth, Clock &clock) override;
    QWidget *buildBody(const AppTheme &theme) override;
    void refreshBody() override;
    std::function<QByteArray()> pdfBuild() const override;
    std::optional<std::pair<QDateTime, QDateTime>> heldPeriod() const override;

private:
    ReportSummaryCard *m_summary = nullptr;
    ReportTable *m_cashIn = nullptr;
    ReportTable *m_cashOut = nullptr;
    QLabel *m_otherExpenses = nullptr;
};
