// Runs the classes of this program registered with KELVRA_TEST_CLASS. Kept apart from
// main.cpp, last in the list of sources: the multi-test header's namespace would make the
// adapter tests' own test helpers ambiguous in a unity batch.

#include "registered_classes.h"

#include "support/multi_test.h"

int runRegisteredTestClasses(int argc, char **argv)
{
    int status = 0;
    for (const kelvra::test::TestClassEntry &entry : kelvra::test::testClasses()) {
        auto test = entry.make();
        status |= QTest::qExec(test.get(), argc, argv);
    }
    return status;
}
