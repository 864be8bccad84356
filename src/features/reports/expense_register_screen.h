#pragma once

#include "features/reports/register_report_screen.h"

class ExpenseRegisterController;

// The expenses of the chosen period: the total and count, the expenses by category and by day,
// and every expense with its category, note and amount.
class ExpenseRegisterScreen : public RegisterReportScreen {
    Q_OBJECT
public:
    explicit ExpenseRegisterScreen(const StoreSession &session, QWidget *parent = nullptr);

    ExpenseRegisterController *expenseController() const;

protected:
    ReportController *makeController(ApiClient api, AuthController &auth, Clock &clock) override;
    void refreshBody() override;
    std::function<QByteArray()> pdfBuild() const override;
    std::optional<std::pair<QDateTime, QDateTime>> heldPeriod() const override;
};
