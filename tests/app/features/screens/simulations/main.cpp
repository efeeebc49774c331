// Runs the simulation tests, or the tapper process that the exam's crash test starts and
// kills.

#include "support/exam_crash_probe.h"
#include "support/multi_test.h"

#include <cstring>

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], kelvra::test::kExamTapperArg) == 0) {
        QApplication app(argc, argv);
        return kelvra::test::runExamTapper(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toUInt());
    }
    return kelvra::test::runAllTestClasses(argc, argv);
}
