#include "party_payment_routes_test.h"
#include "payments_screen_test.h"
#include "supplier_ledger_sheet_test.h"
#include "supplier_picker_field_test.h"
#include "suppliers_screen_test.h"

#include "support/test_main.h"

TESSALY_TEST_MAIN_CLASSES(SuppliersScreenTest, SupplierPickerFieldTest, PaymentsScreenTest, PartyPaymentRoutesTest,
                          SupplierLedgerSheetTest)
