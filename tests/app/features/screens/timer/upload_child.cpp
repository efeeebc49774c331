/*
 * Brings up one app run inside a child process and reports to its parent. Storage folder, local
 * database, backend client and sign-in come up in that order, since each mode needs all of them;
 * then it either saves a session or retries the pending uploads. Lines on stdout carry progress,
 * and the exit code tells where it stopped: 2 for wrong arguments or failed setup, 3 for a wait
 * that ran out, 4 when the save branch reaches its end, 0 after a retry.
 */
#include "upload_child.h"

#include "core/db/app_storage.h"
#include "core/db/hive_db.h"
#include "core/supabase/auth_service.h"
#include "core/supabase/supabase_backend.h"
#include "features/screens/timer/services/timer_sync_service.h"
#include "core/db/timer_upload_queue.h"
#include "platform/async/clock.h"
#include "support/coro_test.h"
#include "support/local_session.h"

#include <cstdio>

namespace kelvra::test {

namespace {

void childTells(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    // Piped stdout is buffered, so without the flush a line could die with the killed process and
    // the parent would wait in vain.
    std::fflush(stdout);
}

} // namespace

int runUploadChild(const QStringList &args)
{
    if (args.size() != 6)
        return 2;
    AppStorage::configure(args[0]);
    if (auto hive = runTask(HiveDB::instance().init()); !hive.finished() || hive.failed())
        return 2;
    backend_client::BackendClientOptions options;
    options.requestTimeout = std::chrono::seconds(60);
    if (auto client = runTask(SupabaseBackend::initialize({QUrl(args[1]), args[2]}, options)); !client.finished() || client.failed())
        return 2;
    AuthService auth;
    if (auto signedIn = runTask(auth.loginWithEmail(args[3], QString::fromLatin1(LocalSession::kPassword))); signedIn.failed())
        return 2;
    const QString id = args[5];
    if (args[4] == QLatin1String("save")) {
        TimerSessionEntry e;
        e.id = id;
        // Started 1800 s ago and 1500 s long, the session ended 300 s ago, which is the time
        // savedAt gets.
        e.startedAt = Clock::now().addSecs(-1800).toLocalTime();
        e.durationSeconds = 1500;
        e.activityType = QStringLiteral("estudo");
        e.savedAt = Clock::now().addSecs(-300).toLocalTime();
        const TimerSyncService sync;
        auto save = startTask(sync.saveSession(e));
        if (!waitUntil([&] { return TimerUploadQueue::contains(id); }, 10000))
            return 3;
        childTells("queued");
        (void)waitUntil([&] { return save.finished(); }, 60000);
        return 4; // the parent should have killed us by now
    }
    // A mode other than "save" lands here.
    auto retry = runTask(TimerSyncService().retryPendingUploads(), 30000);
    if (!retry.finished())
        return 3;
    childTells("retried " + QByteArray::number(TimerUploadQueue::read().ids.size()));
    return 0;
}

} // namespace kelvra::test
