#include "account_dialogs_test.h"
#include "account_pages_test.h"
#include "account_routes_test.h"
#include "transfer_fund_test.h"

#include "support/test_main.h"

TESSALY_TEST_MAIN_CLASSES(AccountPagesTest, AccountDialogsTest, TransferFundTest, AccountRoutesTest)
