/*
 * Passes both test classes to one shared main, so they build into a single program.
 */
#include "print_preferences_test.h"
#include "whatsapp_share_test.h"

#include "support/test_main.h"

TESSALY_TEST_GUILESS_MAIN_CLASSES(WhatsAppShareTest, PrintPreferencesTest)
