#include "features/screens/splash/splash_screen.h"
#include "platform/async/task_ending.h"
#include "screen_sweep/sweep_shard.h"

#include <QApplication>
#include <QTest>

QObject *newSweepRulesTest();
QObject *newPastEdgeRulesTest();
QObject *newScreenSweepTest();

// "-shard K/N" splits the page routes; the rules' own cases run in the first shard.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    kelvra::SplashTiming quick;
    quick.minimumMs = 0;
    quick.exitMs = 0;
    kelvra::SplashScreen::setDefaultTimingForTests(quick);
    QStringList args = QCoreApplication::arguments();
    if (!kelvra::test::takeShardArgument(args, kelvra::test::sweepShard()))
        return 1;
    int failed = 0;
    if (kelvra::test::sweepShard().index == 0) {
        std::unique_ptr<QObject> rules(newSweepRulesTest());
        failed += QTest::qExec(rules.get(), args) != 0;
        std::unique_ptr<QObject> edges(newPastEdgeRulesTest());
        failed += QTest::qExec(edges.get(), args) != 0;
    }
    std::unique_ptr<QObject> sweep(newScreenSweepTest());
    failed += QTest::qExec(sweep.get(), args) != 0;
    // What the pages left running ends here, as at the application's exit.
    (void)kelvra::endBackgroundTasks();
    return failed;
}
