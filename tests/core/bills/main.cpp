#include "billing_controller_test.h"
#include "billing_draft_store_test.h"
#include "billing_tabs_controller_test.h"
#include "bills_list_controller_test.h"

#include "support/test_main.h"

TESSALY_TEST_GUILESS_MAIN_CLASSES(BillingDraftStoreTest, BillsListControllerTest, BillingControllerTest,
                                  BillingTabsControllerTest)
