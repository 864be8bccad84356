#pragma once

#include "features/quotations/quotation_list_screen.h"

// The proforma invoices section of the shell.
class ProformaScreen : public QuotationListScreen {
    Q_OBJECT
public:
    explicit ProformaScreen(const StoreSession &session, QWidget *parent = nullptr)
        : QuotationListScreen(session, QuotationCollection::proformaInvoices(), parent)
    {
    }
};
