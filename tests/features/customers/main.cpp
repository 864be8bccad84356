#include "customer_picker_field_test.h"
#include "customer_routes_test.h"
#include "customers_screen_test.h"
#include "party_ledger_sheet_test.h"

#include "support/test_main.h"

TESSALY_TEST_MAIN_CLASSES(CustomersScreenTest, CustomerPickerFieldTest, CustomerRoutesTest, PartyLedgerSheetTest)
