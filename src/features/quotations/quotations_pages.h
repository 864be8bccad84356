#pragma once

#include <qcorotask.h>

class QWidget;
class StoreSession;

// The quotation family's sections: quotations, proforma invoices and sale orders.
QWidget *makeQuotationsScreen(const StoreSession &session);
QWidget *makeProformaScreen(const StoreSession &session);
QWidget *makeSaleOrderScreen(const StoreSession &session);

// Pushes the page of a new quotation; completes when it has closed, whatever it returned.
QCoro::Task<> openNewQuotationPage(const QWidget *context, const StoreSession &session);
