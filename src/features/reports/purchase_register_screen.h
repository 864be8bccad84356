#pragma once

#include "features/reports/register_report_screen.h"

class PurchaseRegisterController;

// The purchases of the chosen period: the totals, the purchases by supplier and by day, and every
// purchase with its reference, supplier, products and amounts.
class PurchaseRegisterScreen : public RegisterReportScreen {
    Q_OBJECT
public:
    explicit PurchaseRegisterScreen(const StoreSession &session, QWidget *parent = nullptr);

    PurchaseRegisterController *purchaseController() const;

protected:
    ReportController *makeController(ApiClient api, AuthController &auth, Clock &clock) override;
    void refreshBody() override;
    std::function<QByteArray()> pdfBuild() const override;
    std::optional<std::pair<QDateTime, QDateTime>> heldPeriod() const override;
};
