#include "expense_controller_test.h"
#include "expense_repository_test.h"
#include "expense_routes_test.h"
#include "expenses_screen_test.h"

#include "support/test_main.h"

TESSALY_TEST_MAIN_CLASSES(ExpenseRepositoryTest, ExpenseControllerTest, ExpensesScreenTest, ExpenseRoutesTest)
