#pragma once

#include "features/reports/report_screen_frame.h"

class CategoryItemTables;
class ItemCategoryWiseController;

// The stock now, summed per category and listed per product, each at cost.
class ItemCategoryWiseReportScreen : public ReportScreenFrame {
    Q_OBJECT
public:
    explicit ItemCategoryWiseReportScreen(const StoreSession &session, QWidget *parent = nullptr);

    ItemCategoryWiseController *itemCategoryWiseController() const;
    CategoryItemTables *tables() const { return m_tables; }

protected:
    ReportController *makeController(ApiClient api, AuthController &auth, Clock &clock) override;
    QWidget *buildBody(const AppTheme &theme) override;
    void refreshBody() override;
    std::function<QByteArray()> pdfBuild() const override;
    std::optional<std::pair<QDateTime, QDateTime>> heldPeriod() const override;

private:
    CategoryItemTables *m_tables = nullptr;
};
