#include "features/shared/document_day_pickers.h"

#include "core/common/ist_time.h"
#include "platform/ui/ist_date_picker.h"

QCoro::Task<std::optional<QDate>> pickDocumentDay(const QWidget *context, QDate today, DocumentDayReach reach,
                                                  QDate initialDay)
{
    const QDate lastDay = reach == DocumentDayReach::aYearAhead ? lastDocumentDay(today) : today;
    return showIstDatePicker(context, firstDocumentDay(), lastDay, initialDay);
}

QCoro::Task<std::optional<IstDayRange>> pickDocumentDays(const QWidget *context, QDate today, IstDayRange initial)
{
    return showIstDateRangePicker(context, firstDocumentDay(), today, initial);
}
