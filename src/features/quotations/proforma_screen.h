#pragma once

#include "features/quotations/quotation_list_screen.h"

// The proforma invoices section of the shell.
class ProformaScreen : public QuotationListScreen {
    Q_OBJECT
public:
    explicit ProformaScreen(QWidget *parent = nullptr)
        : QuotationListScreen(QuotationCollection::proformaInvoices(), parent)
    {
    }
};
