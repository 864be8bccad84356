#pragma once

#include "features/quotations/quotation_entry_page.h"

// The page that writes a new quotation.
class NewQuotationScreen : public QuotationEntryPage {
    Q_OBJECT
public:
    explicit NewQuotationScreen(QWidget *parent = nullptr)
        : QuotationEntryPage(QuotationCollection::quotations(), parent)
    {
    }
};
