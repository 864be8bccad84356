#pragma once

#include "features/reports/register_report_screen.h"

class SalesRegisterController;

// The sales bills of the chosen period: the totals, the sales by payment status and by day, and
// every invoice with its customer, products, amounts and payment status.
class SalesRegisterScreen : public RegisterReportScreen {
    Q_OBJECT
public:
    explicit SalesRegisterScreen(const StoreSession &session, QWidget *parent = nullptr);

    SalesRegisterController *salesController() const;

protected:
    ReportController *makeController(ApiClient api, AuthController &auth, Clock &clock) override;
    void refreshBody() override;
    std::function<QByteArray()> pdfBuild() const override;
    std::optional<std::pair<QDateTime, QDateTime>> heldPeriod() const override;
};
