#include "core/reports/day_book_controller.h"

DayBookController::DayBookController(const SalesPurchaseReportsRepository &repository, AuthController &auth,
                                     Clock &clock, QObject *parent)
    : ReportRecordController(repository.dayBook(), auth, clock, QStringLiteral("Failed to load the day book."), true,
                             parent)
{
}
