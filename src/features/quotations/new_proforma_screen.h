#pragma once

#include "features/quotations/quotation_entry_page.h"

// The page that writes a new proforma invoice.
class NewProformaScreen : public QuotationEntryPage {
    Q_OBJECT
public:
    explicit NewProformaScreen(const StoreSession &session, QWidget *parent = nullptr)
        : QuotationEntryPage(session, QuotationCollection::proformaInvoices(), parent)
    {
    }
};
