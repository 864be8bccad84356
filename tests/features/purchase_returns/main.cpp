/*
 * Gathers the three purchase-return test classes into a single test program.
 */
#include "purchase_return_dialog_test.h"
#include "purchase_return_routes_test.h"
#include "purchase_returns_screen_test.h"

#include "support/test_main.h"

TESSALY_TEST_MAIN_CLASSES(PurchaseReturnDialogTest, PurchaseReturnsScreenTest, PurchaseReturnRoutesTest)
