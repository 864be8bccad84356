#include "quotation_cart_controller_test.h"
#include "quotations_list_controller_test.h"

#include "support/test_main.h"

TESSALY_TEST_GUILESS_MAIN_CLASSES(QuotationsListControllerTest, QuotationCartControllerTest)
