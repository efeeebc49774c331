#include "timer_run_child.h"

#include "core/db/app_storage.h"
#include "core/db/hive_db.h"
#include "features/screens/timer/services/timer_storage_service.h"
#include "support/coro_test.h"
#include "timer_controller_rig.h"

#include <cstdio>

namespace kelvra::test {

namespace {
void timerChildTells(const char *line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
} // namespace

int runTimerRunChild(const QStringList &args)
{
    if (args.size() != 3)
        return 2;
    AppStorage::configure(args[0]);
    if (auto hive = runTask(HiveDB::instance().init()); !hive.finished() || hive.failed())
        return 2;
    Clock::setFixed(QDateTime::fromMSecsSinceEpoch(args[2].toLongLong(), Qt::UTC));
    TimerRig rig;
    auto controller = rig.make();
    if (args[1] == QLatin1String("run")) {
        controller->start();
        if (!runTask(TimerStorageService().loadState()).value())
            return 3;
        timerChildTells("started");
    } else {
        controller->start(1);
        rig.timers.advance(60'000);
        if (!TimerStorageService().loadPendingSession())
            return 3;
        timerChildTells("captured");
    }
    (void)waitUntil([] { return false; }, 30000);
    return 4; // the parent should have killed us by now
}

} // namespace kelvra::test
