#include "code128_test.h"
#include "pdf_engine_test.h"

#include "support/test_main.h"

TESSALY_TEST_MAIN_CLASSES(PdfEngineTest, Code128Test)
