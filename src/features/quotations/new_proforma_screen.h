#pragma once

#include "features/quotations/quotation_entry_page.h"

// The page that writes a new proforma invoice.
class NewProformaScreen : public QuotationEntryPage {
    Q_OBJECT
public:
    explicit NewProformaScreen(QWidget *parent = nullptr)
        : QuotationEntryPage(QuotationCollection::proformaInvoices(), parent)
    {
    }
};
