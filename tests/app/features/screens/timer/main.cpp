// Runs the timer tests, or the timer writer process that the crash test starts and kills.

#include "support/multi_test.h"
#include "support/timer_crash_probe.h"

#include <cstring>

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], kelvra::test::kTimerWriterArg) == 0) {
        QCoreApplication app(argc, argv);
        return kelvra::test::runTimerWriter(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toUInt());
    }
    return kelvra::test::runAllTestClasses(argc, argv);
}
