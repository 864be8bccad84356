#pragma once

#include "features/quotations/quotation_list_screen.h"

// The sale orders section of the shell.
class SaleOrderScreen : public QuotationListScreen {
    Q_OBJECT
public:
    explicit SaleOrderScreen(const StoreSession &session, QWidget *parent = nullptr)
        : QuotationListScreen(session, QuotationCollection::saleOrders(), parent)
    {
    }
};
