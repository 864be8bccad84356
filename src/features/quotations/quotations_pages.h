#pragma once

class QWidget;

// The quotation family's sections: quotations, proforma invoices and sale orders.
QWidget *makeQuotationsScreen();
QWidget *makeProformaScreen();
QWidget *makeSaleOrderScreen();
