#include "invoice_pdf_test.h"
#include "invoice_preview_screen_test.h"

#include "support/test_main.h"

TESSALY_TEST_MAIN_CLASSES(InvoicePdfTest, InvoicePreviewScreenTest)
