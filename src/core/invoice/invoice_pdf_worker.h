#pragma once

#include "core/invoice/invoice_models.h"

#include <QByteArray>
#include <QList>

#include <qcorotask.h>

// buildInvoicesPdf on a worker thread: the caller's event loop keeps running while a long
// document is laid out and painted. Raises what buildInvoicesPdf raises.
QCoro::Task<QByteArray> buildInvoicesPdfOffThread(QList<InvoiceView> views);
