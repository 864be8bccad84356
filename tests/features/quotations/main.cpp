/*
 * Names the three quotation test classes that make up this test program.
 */
#include "quotation_entry_page_test.h"
#include "quotation_list_screen_test.h"
#include "quotation_routes_test.h"

#include "support/test_main.h"

TESSALY_TEST_MAIN_CLASSES(QuotationListScreenTest, QuotationEntryPageTest, QuotationRoutesTest)
