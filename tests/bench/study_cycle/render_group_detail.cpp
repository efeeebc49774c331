// Renders the group detail screen, over the engine served by a local backend, into PNG files:
//   render_group_detail [output folder]   (default: /tmp)
// Files: group-<state>-<w>x<h>[-tab<n>].png at 390 × 844 (both tabs), 1024 × 768 and
// 1440 × 900, for the demo account's ENEM group, its Lista group, the ENEM group in its
// final stretch (exam in 10 days) and the ENEM group archived.

#include "core/app/app_paths.h"
#include "core/db/app_storage.h"
#include "core/db/hive_db.h"
#include "core/supabase/auth_service.h"
#include "core/supabase/supabase_backend.h"
#include "core/user/age/age_notifier.h"
#include "core/utils/study_day.h"
#include "features/screens/study_cycle/controllers/study_block_controller.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/screens/group_detail_layouts.h"
#include "features/screens/study_cycle/screens/study_group_detail_screen.h"
#include "local_backend/threaded_local_backend.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "platform/ui/animation.h"
#include "platform/ui/fonts.h"
#include "platform/ui/motion.h"
#include "support/coro_test.h"
#include "support/event_wait.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

using namespace kelvra;

namespace {

// The pictures show the real detail screen, fed through the app's own client by a backend started
// in this program. main() signs up an account, waits for its cycle, picks one list group and one
// other group, and draws them between edits: first as they are, then with the exam ten days away,
// then archived. That order matters, because each edit stays in place for the pictures after it.
// For each size renderGroup() opens the screen through a new router and navigator, waits until its
// data is there and settles before each grab.
void settle()
{
    for (int i = 0; i < 10; ++i) {
        ui::AnimationDriver::instance().finishAll();
        // Objects given to deleteLater() need this explicit call: no exec() loop is running here,
        // and processEvents() alone leaves such deletions pending.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// Waits for the pushed route's result and drops it. The task is taken by value so that it lives in
// the coroutine's frame.
QCoro::Task<> dropPush(QCoro::Task<QVariant> push)
{
    (void)co_await std::move(push);
}

// Draws one group at one size and returns false if the screen doesn't load in time or a picture
// isn't saved.
bool renderGroup(const QString &out, const QString &name, const QString &groupId, QSize size)
{
    RouterConfig config;
    // The parent route needs a page, but only the detail screen pushed over it is drawn, so an
    // empty widget will do.
    const auto blank = [](const RouteState &) -> QWidget * { return new QWidget; };
    config.routes = {{.path = "/ciclo-de-estudos", .builder = blank,
                      .routes = {{.path = ":groupId", .builder = [](const RouteState &s) -> QWidget * {
                                      // The screen receives just the id from the path and loads
                                      // the group itself, as the wait below shows.
                                      return new StudyGroupDetailScreen(s.pathParameter(QStringLiteral("groupId")));
                                  }}}}};
    config.initialLocation = QStringLiteral("/ciclo-de-estudos");
    Router router(std::move(config));
    Navigator navigator(&router);
    navigator.resize(size);
    navigator.show();
    // Not awaited, since a push ends with the route's result and this route stays open while it is
    // being drawn.
    fireAndForget(dropPush(router.push(QStringLiteral("/ciclo-de-estudos/") + groupId)), "render group");
    StudyGroupDetailScreen *screen = nullptr;
    // The checks run from left to right, so nothing is asked of a screen that doesn't exist yet. A
    // loaded group isn't enough: the block list has its own controller and must have finished
    // loading too.
    if (!test::waitUntil([&] {
            screen = navigator.findChild<StudyGroupDetailScreen *>();
            return screen && screen->isVisible() && screen->group() && !screen->blockController()->loading();
        }, 20000))
        return false;
    settle();
    bool ok = true;
    // Below 700 px the content is split over two tabs, so 390 gives two pictures and 1024 or 1440
    // gives one.
    const int tabs = size.width() < 700 ? 2 : 1;
    for (int tab = 0; tab < tabs; ++tab) {
        // The wide layouts have no GroupDetailPhone; the search then returns null and no tab is
        // set.
        if (GroupDetailPhone *phone = navigator.findChild<GroupDetailPhone *>())
            phone->setTab(tab);
        settle();
        // The tab suffix appears only when there are two: group-enem-390x844-tab0.png, but
        // group-enem-1024x768.png.
        const QString path = QStringLiteral("%1/group-%2-%3x%4%5.png")
                                 .arg(out, name)
                                 .arg(size.width())
                                 .arg(size.height())
                                 .arg(tabs > 1 ? QStringLiteral("-tab%1").arg(tab) : QString());
        // The screen itself: the route's entry transition draws a picture of it taken before it was laid out.
        screen->resize(size);
        settle();
        const bool saved = screen->grab().save(path);
        std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
        ok = ok && saved;
    }
    return ok;
}

bool renderAll(const QString &out, const QString &name, const QString &groupId)
{
    bool ok = true;
    // Each size opens the screen anew, and a failure at one size doesn't keep the others from
    // being drawn.
    for (const QSize size : {QSize(390, 844), QSize(1024, 768), QSize(1440, 900)})
        ok = renderGroup(out, name, groupId, size) && ok;
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppPaths::setDataFolder(test::buildDataPath()); // the app bar's pictures
    if (!ui::loadKitFonts(test::buildDataPath(u"fonts")))
        return 1;
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    // Holds for as long as this object lives, which is until main() returns.
    ui::ScopedReducedMotion still;
    backend::LocalBackendOptions options;
    // So few iterations keep the sign-up quick, which suits only a throwaway test backend.
    options.passwordIterations = 2;
    options.testControls = true;
    backend::ThreadedLocalBackend engine(options);
    // Has to be running before the client is set up, which asks it for its address and key.
    if (!engine.start())
        return 1;
    QTemporaryDir dir;
    // The storage folder must be set before the local database is opened below.
    AppStorage::configure(dir.path());
    AgeNotifier::instance().update(AgeBracket::adult);
    if (test::runTask(HiveDB::instance().init()).failed())
        return 1;
    backend_client::BackendClientOptions clientOptions;
    clientOptions.requestTimeout = std::chrono::seconds(30);
    if (test::runTask(SupabaseBackend::initialize({engine.baseUrl(), engine.publishableKey()}, clientOptions)).failed())
        return 1;
    AuthService auth;
    // The demo account: its cycle (ENEM and a Lista group) is built on its first read.
    auto signedUp = test::runTask(auth.signUp(QStringLiteral("ana.lima@kelvra.test"), QStringLiteral("senha-forte-42")));
    if (signedUp.failed() || !signedUp.value().user)
        return 1;
    // Created after the sign-up, so its first load already runs for the new account.
    StudyCycleController cycle;
    if (!test::waitUntil([&] { return cycle.state() && !cycle.loading(); }, 20000))
        return 1;
    QString enem;
    QString list;
    // The conditional picks which of the two strings is assigned. With several groups of one kind,
    // the last one wins.
    for (const StudyCycleGroup &g : cycle.state()->groups)
        (g.isList() ? list : enem) = g.id;
    if (enem.isEmpty() || list.isEmpty())
        return 1;
    bool ok = renderAll(out, QStringLiteral("enem"), enem);
    ok = renderAll(out, QStringLiteral("lista"), list) && ok;
    // Only the target date is filled in, so the other fields ask for no change.
    StudyCycleService::GroupChanges soon;
    soon.targetDate = StudyDay::today().addDays(10);
    if (!test::runTask(cycle.updateGroup(enem, soon)).value())
        return 1;
    // Nothing below moves the date back, so the archived pictures are taken with the near exam
    // date as well.
    ok = renderAll(out, QStringLiteral("final-stretch"), enem) && ok;
    if (!test::runTask(cycle.setGroupActive(enem, false)).value())
        return 1;
    ok = renderAll(out, QStringLiteral("archived"), enem) && ok;
    // The controller is shut down while the backend and the client it uses are still alive.
    cycle.dispose();
    return ok ? 0 : 1;
}
