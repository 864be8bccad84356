#pragma once

#include "features/reports/report_screen_frame.h"

class AllTransactionsController;
class ReportDonutCard;
class ReportSummaryCard;
class ReportTable;

// Every money-account movement of a period over all accounts: what was credited and debited, a
// ring chart by account, and each movement with the balance it left in its account.
class AllTransactionsScreen : public ReportScreenFrame {
    Q_OBJECT
public:
    explicit AllTransactionsScreen(const StoreSession &session, QWidget *parent = nullptr);

    AllTransactionsController *allTransactionsController() const;
    ReportSummaryCard *summary() const { return m_summary; }
    ReportDonutCard *byAccount() const { return m_byAccount; }
    ReportTable *transactions() const { return m_transactions; }

protected:
    ReportController *makeController(ApiClient api, AuthController &auth, Clock &clock) override;
    QWidget *buildBody(const AppTheme &theme) override;
    void refreshBody() override;
    std::function<QByteArray()> pdfBuild() const override;
    std::optional<std::pair<QDateTime, QDateTime>> heldPeriod() const override;

private:
    ReportSummaryCard *m_summary = nullptr;
    ReportDonutCard *m_byAccount = nullptr;
    ReportTable *m_transactions = nullptr;
    const void *m_shownTransactions = nullptr;
};
