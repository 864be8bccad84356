/*
 * Names three test classes for one shared test-main macro.
 */
#include "categories_screen_test.h"
#include "products_screen_test.h"
#include "stock_history_sheet_test.h"

#include "support/test_main.h"

TESSALY_TEST_MAIN_CLASSES(ProductsScreenTest, StockHistorySheetTest, CategoriesScreenTest)
