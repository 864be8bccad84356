#include "features/shared/document_day_pickers.h"

#include "core/common/ist_time.h"
#include "platform/ui/ist_date_picker.h"

QCoro::Task<std::optional<QDate>> pickDocumentDay(const QWidget *context, QDate today, DocumentDayReach reach,
                                                  QDate initialDay, std::function<void(QDate)> show)
{
    const QDate lastDay = reach == DocumentDayReach::aYearAhead ? lastDocumentDay(today) : today;
    return showIstDatePicker(context, firstDocumentDay(), lastDay, initialDay, std::move(show));
}

QCoro::Task<std::optional<IstDayRange>> pickDocumentDays(const QWidget *context, QDate today, IstDayRange initial,
                                                         std::function<void(IstDayRange)> show)
{
    return showIstDateRangePicker(context, firstDocumentDay(), today, initial, std::move(show));
}
