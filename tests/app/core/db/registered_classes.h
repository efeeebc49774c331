#pragma once
// Runs the classes of this program registered with KELVRA_TEST_CLASS (registered_classes.cpp).

int runRegisteredTestClasses(int argc, char **argv);
