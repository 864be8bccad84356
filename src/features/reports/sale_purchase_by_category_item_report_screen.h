#pragma once

#include "features/reports/report_screen_frame.h"

class CategoryItemTables;
class QLabel;
class SalePurchaseByCategoryItemController;

// What was sold against what was bought in a period: the two totals, then the figures by
// category and by item.
class SalePurchaseByCategoryItemReportScreen : public ReportScreenFrame {
    Q_OBJECT
public:
    explicit SalePurchaseByCategoryItemReportScreen(const StoreSession &session, QWidget *parent = nullptr);

    SalePurchaseByCategoryItemController *salePurchaseController() const;
    QLabel *totalSold() const { return m_totalSold; }
    QLabel *totalPurchased() const { return m_totalPurchased; }
    CategoryItemTables *tables() const { return m_tables; }

protected:
    ReportController *makeController(ApiClient api, AuthController &auth, Clock &clock) override;
    QWidget *buildBody(const AppTheme &theme) override;
    void refreshBody() override;
    std::function<QByteArray()> pdfBuild() const override;
    std::optional<std::pair<QDateTime, QDateTime>> heldPeriod() const override;

private:
    QLabel *m_totalSold = nullptr;
    QLabel *m_totalPurchased = nullptr;
    CategoryItemTables *m_tables = nullptr;
};
