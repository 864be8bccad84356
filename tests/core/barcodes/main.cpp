/*
 * Gathers the three barcode test classes into one test program.
 */
#include "barcode_label_sheet_test.h"
#include "barcode_records_test.h"
#include "barcode_routes_test.h"

#include "support/test_main.h"

TESSALY_TEST_MAIN_CLASSES(BarcodeRecordsTest, BarcodeLabelSheetTest, BarcodeRoutesTest)
