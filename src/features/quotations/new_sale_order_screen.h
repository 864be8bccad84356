#pragma once

#include "features/quotations/quotation_entry_page.h"

// The page that writes a new sale order.
class NewSaleOrderScreen : public QuotationEntryPage {
    Q_OBJECT
public:
    explicit NewSaleOrderScreen(const StoreSession &session, QWidget *parent = nullptr)
        : QuotationEntryPage(session, QuotationCollection::saleOrders(), parent)
    {
    }
};
