#include "features/invoices/invoices_pages.h"

#include "features/invoices/invoices_screen.h"

QWidget *makeInvoicesScreen(const StoreSession &session)
{
    return new InvoicesScreen(session);
}
