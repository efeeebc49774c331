/*
 * Brings a timer to a chosen stage inside a separate process and then idles there until the parent
 * kills it. Setup goes in order: storage on the given folder, the fixed clock, then a controller
 * on manual timers. A line on stdout tells the parent that the stage is reached. Exit code 2 means
 * the setup failed, 3 that the expected state was not found in storage, and 4 that nobody killed
 * the process in time.
 */
#include "timer_run_child.h"

#include "core/db/app_storage.h"
#include "core/db/hive_db.h"
#include "features/screens/timer/services/timer_storage_service.h"
#include "features/screens/timer/widgets/save_session_dialog.h"
#include "support/coro_test.h"
#include "timer_controller_rig.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <cstdio>
#include <memory>

namespace kelvra::test {

namespace {
void timerChildTells(const char *line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    // A piped stdout is fully buffered, so without the flush the line would stay in this process
    // during the wait and be lost with the kill.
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
        // The 60,000 ms cover the whole 1-minute target, so the pending session can be read right
        // after this call.
        rig.timers.advance(60'000);
        const std::optional<TimerSessionEntry> pending = TimerStorageService().loadPendingSession();
        if (!pending)
            return 3;
        if (args[1] == QLatin1String("draft")) {
            // The save dialog as the page opens it, and a student typing into it.
            CaptureDialogOptions options;
            // The save callback passed below stores nothing, so typed text reaches storage only
            // through this hook.
            options.keepDraft = [](const TimerSessionEntry &draft) { TimerStorageService().keepPendingDraft(draft); };
            auto dialog = std::make_unique<SaveSessionDialog>(
                *pending, [](TimerSessionEntry) -> QCoro::Task<SessionSaveOutcome> { co_return SessionSaveOutcome{}; }, options);
            dialog->show();
            // One character at a time, as typing does (QTest's key clicks take ASCII only).
            for (const QChar c : QStringLiteral("física, cinemática"))
                dialog->tagsField()->insert(QString(c));
            for (const QChar c : QStringLiteral("lista 3"))
                dialog->notesField()->insertPlainText(QString(c));
            timerChildTells("typed");
            (void)waitUntil([] { return false; }, 30000);
            return 4;
        }
        timerChildTells("captured");
    }
    (void)waitUntil([] { return false; }, 30000);
    return 4; // the parent should have killed us by now
}

} // namespace kelvra::test
