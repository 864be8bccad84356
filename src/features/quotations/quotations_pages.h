#pragma once

class QWidget;
class StoreSession;

// The quotation family's sections: quotations, proforma invoices and sale orders.
QWidget *makeQuotationsScreen(const StoreSession &session);
QWidget *makeProformaScreen(const StoreSession &session);
QWidget *makeSaleOrderScreen(const StoreSession &session);
