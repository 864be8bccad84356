#include "features/expenses/expenses_pages.h"

#include "features/expenses/expenses_screen.h"

QWidget *makeExpensesScreen(const StoreSession &session)
{
    return new ExpensesScreen(session);
}
