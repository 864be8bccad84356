#include "import_flow_test.h"
#include "import_repository_test.h"
#include "import_wizard_test.h"

#include "support/test_main.h"

TESSALY_TEST_MAIN_CLASSES(ImportRepositoryTest, ImportWizardTest, ImportFlowTest)
