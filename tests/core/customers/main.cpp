#include "customer_models_test.h"
#include "customer_repository_test.h"
#include "party_ledger_pdf_test.h"

#include "support/test_main.h"

TESSALY_TEST_MAIN_CLASSES(CustomerModelsTest, CustomerRepositoryTest, PartyLedgerPdfTest)
