#include "features/suppliers/suppliers_pages.h"

#include "features/suppliers/suppliers_screen.h"

QWidget *makeSuppliersScreen(const StoreSession &session)
{
    return new SuppliersScreen(session);
}
