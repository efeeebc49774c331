// Runs the timer tests, or one of the processes the crash tests start and kill: the timer
// writer, or the session saver.

#include "support/multi_test.h"
#include "support/timer_crash_probe.h"
#include "timer_run_child.h"
#include "upload_child.h"

#include <cstring>

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], kelvra::test::kTimerWriterArg) == 0) {
        QCoreApplication app(argc, argv);
        return kelvra::test::runTimerWriter(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toUInt());
    }
    if (argc >= 2 && std::strcmp(argv[1], kelvra::test::kTimerRunChildArg) == 0) {
        QApplication app(argc, argv); // the "draft" child shows the save dialog
        return kelvra::test::runTimerRunChild(app.arguments().mid(2));
    }
    if (argc >= 2 && std::strcmp(argv[1], kelvra::test::kUploadChildArg) == 0) {
        QCoreApplication app(argc, argv);
        const int code = kelvra::test::runUploadChild(app.arguments().mid(2));
        // The sign-in's background work ends as at the application's exit.
        (void)kelvra::endBackgroundTasks();
        return code;
    }
    return kelvra::test::runAllTestClasses(argc, argv);
}
