#include "challan_controllers_test.h"
#include "challan_records_test.h"

#include "support/test_main.h"

TESSALY_TEST_GUILESS_MAIN_CLASSES(ChallanRecordsTest, ChallanControllersTest)
