#pragma once

#include "features/quotations/quotation_entry_page.h"

// The page that writes a new quotation.
class NewQuotationScreen : public QuotationEntryPage {
    Q_OBJECT
public:
    explicit NewQuotationScreen(const StoreSession &session, QWidget *parent = nullptr)
        : QuotationEntryPage(session, QuotationCollection::quotations(), parent)
    {
    }
};
