#pragma once

#include "features/quotations/quotation_list_screen.h"

// The quotations section of the shell.
class QuotationsScreen : public QuotationListScreen {
    Q_OBJECT
public:
    explicit QuotationsScreen(const StoreSession &session, QWidget *parent = nullptr)
        : QuotationListScreen(session, QuotationCollection::quotations(), parent)
    {
    }
};
