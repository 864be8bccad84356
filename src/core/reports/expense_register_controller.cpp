#include "core/reports/expense_register_controller.h"

ExpenseRegisterController::ExpenseRegisterController(const SalesPurchaseReportsRepository &repository,
                                                     AuthController &auth, Clock &clock, QObject *parent)
    : ReportRecordController(repository.expenseRegister(), auth, clock,
                             QStringLiteral("Failed to load the expense register."), true, parent)
{
}
