#include "core/reports/all_transactions_controller.h"

AllTransactionsController::AllTransactionsController(const SalesPurchaseReportsRepository &repository,
                                                     AuthController &auth, Clock &clock, QObject *parent)
    : ReportRecordController(repository.allTransactions(), auth, clock, QStringLiteral("Failed to load transactions."),
                             true, parent)
{
}
