/*
 * Provides one shared entry point for the test classes registered with KELVRA_TEST_CLASS.
 */
#include "support/multi_test.h"

KELVRA_MULTI_TEST_MAIN
