#include "features/categories/categories_pages.h"

#include "features/categories/categories_screen.h"

QWidget *makeCategoriesScreen(const StoreSession &session)
{
    return new CategoriesScreen(session);
}
