#include "barcode_screen_test.h"
#include "product_form_test.h"

#include "support/test_main.h"

TESSALY_TEST_MAIN_CLASSES(ProductFormTest, BarcodeScreenTest)
