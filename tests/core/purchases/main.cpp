/*
 * Hands the six purchase test classes, whose headers must be included first, to the macro that
 * makes them one test program.
 */
#include "purchase_entry_controller_test.h"
#include "purchase_list_controller_test.h"
#include "purchase_models_test.h"
#include "purchase_order_controllers_test.h"
#include "purchase_pdf_test.h"
#include "purchase_return_records_test.h"

#include "support/test_main.h"

TESSALY_TEST_MAIN_CLASSES(PurchaseModelsTest, PurchaseEntryControllerTest, PurchaseListControllerTest,
                          PurchaseOrderControllersTest, PurchaseReturnRecordsTest, PurchasePdfTest)
