/*
 * Runs the five purchase test classes listed below in one program, using the main macro from the
 * support header.
 */
#include "purchase_detail_screen_test.h"
#include "purchase_order_screens_test.h"
#include "purchase_routes_test.h"
#include "purchase_screens_test.h"
#include "purchase_share_actions_test.h"

#include "support/test_main.h"

TESSALY_TEST_MAIN_CLASSES(PurchaseScreensTest, PurchaseRoutesTest, PurchaseOrderScreensTest, PurchaseDetailScreenTest,
                          PurchaseShareActionsTest)
