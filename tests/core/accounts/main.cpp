/*
 * Hands both account test classes to one shared test entry point.
 */
#include "account_controller_test.h"
#include "account_repository_test.h"

#include "support/test_main.h"

TESSALY_TEST_GUILESS_MAIN_CLASSES(AccountRepositoryTest, AccountControllerTest)
