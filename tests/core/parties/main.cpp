#include "party_payments_test.h"
#include "supplier_ledger_pdf_test.h"
#include "supplier_repository_test.h"

#include "support/test_main.h"

TESSALY_TEST_MAIN_CLASSES(SupplierRepositoryTest, PartyPaymentsTest, SupplierLedgerPdfTest)
