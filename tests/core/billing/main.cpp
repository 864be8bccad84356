/*
 * Gathers the two billing test classes into one test program.
 */
#include "bill_models_test.h"
#include "billing_repository_test.h"

#include "support/test_main.h"

TESSALY_TEST_MAIN_CLASSES(BillModelsTest, BillingRepositoryTest)
