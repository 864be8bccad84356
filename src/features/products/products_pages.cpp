/*
 * Builds a ProductsScreen without passing a parent, leaving ownership to the caller.
 */
#include "features/products/products_pages.h"

#include "features/products/products_screen.h"

QWidget *makeProductsScreen(const StoreSession &session)
{
    return new ProductsScreen(session);
}
