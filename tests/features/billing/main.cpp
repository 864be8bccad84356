#include "bill_detail_screen_test.h"
#include "billing_form_test.h"
#include "billing_tabs_screen_test.h"
#include "bills_list_screen_test.h"
#include "bulk_invoice_export_test.h"
#include "invoice_share_actions_test.h"
#include "ist_pickers_test.h"

#include "support/test_main.h"

TESSALY_TEST_MAIN_CLASSES(BillsListScreenTest, BillDetailScreenTest, IstPickersTest, BillingFormTest,
                          BillingTabsScreenTest,
                          InvoiceShareActionsTest, BulkInvoiceExportTest)
