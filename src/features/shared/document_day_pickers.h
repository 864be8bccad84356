#pragma once

#include "platform/ui/ist_date_range_picker.h"

#include <QDate>

#include <qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

// How far past today a picker reaches: a document may be dated up to a year ahead; goods are
// bought by today, and a filter looks back from today.
enum class DocumentDayReach { today, aYearAhead };

// Every picker of the day a document or payment carries, or of days to filter documents by,
// opens through these: from 1 July 2017, when GST began, to today or a year after it, the days the
// back-end accepts. The initial day or range is clamped into them; show gets the choice as the
// dialog closes, before the focus goes back to the control that opened it.
QCoro::Task<std::optional<QDate>> pickDocumentDay(const QWidget *context, QDate today, DocumentDayReach reach,
                                                  QDate initialDay, std::function<void(QDate)> show);
QCoro::Task<std::optional<IstDayRange>> pickDocumentDays(const QWidget *context, QDate today, IstDayRange initial,
                                                         std::function<void(IstDayRange)> show);
