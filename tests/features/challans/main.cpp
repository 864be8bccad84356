/*
 * Names the three test classes that this test program runs.
 */
#include "challan_backend_test.h"
#include "challan_screens_test.h"
#include "return_dialog_test.h"

#include "support/test_main.h"

TESSALY_TEST_MAIN_CLASSES(ChallanScreensTest, ReturnDialogTest, ChallanBackendTest)
