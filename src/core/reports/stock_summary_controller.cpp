#include "core/reports/stock_summary_controller.h"

StockSummaryController::StockSummaryController(InventoryReportsRepository repository, AuthController &auth,
                                               Clock &clock, QObject *parent)
    : ReportRecordController(repository.stockSummary(), auth, clock,
                             QStringLiteral("Failed to load the stock summary."), false, parent)
{
}
