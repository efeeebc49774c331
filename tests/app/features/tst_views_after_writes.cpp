// A write shows everywhere at once: each row is one write made through the application's
// own service or controller over the local backend, and the views (controllers, the
// session guard the sidebar reads, the services' held values) that must show the new value
// without a reload. Time is the application's fixed clock, moved by manual timers.

#include "core/supabase/auth_guard_provider.h"
#include "core/user/services/user_profile_service.h"
#include "features/screens/simulations/controllers/simulations_home_controller.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "features/screens/olympiads/services/olympiads_service.h"
#include "features/screens/study_cycle/controllers/study_block_controller.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/dashboard/study_cycle_dashboard_service.h"
#include "features/screens/study_cycle/models/cycle_home_data.h"
#include "features/screens/study_cycle/models/study_cycle_export_file.h"
#include "core/services/achievements/achievement_service.h"
#include "features/user/profile/controllers/profile_edit_controller.h"
#include "platform/async/clock.h"
#include "support/backend_controls.h"
#include "support/coro_test.h"
#include "support/event_wait.h"
#include "support/local_session.h"
#include "support/manual_timers.h"
#include "support/multi_test.h"

#include <QTest>
#include <functional>
#include <memory>
#include <vector>

using namespace kelvra;
using namespace std::chrono_literals;
using kelvra::test::LocalSession;
using kelvra::test::runTask;
using kelvra::test::waitUntil;

namespace {

// One student's world for a row: the session, the timers the controllers run on (they
// move the fixed clock), and the views the row keeps open.
struct ViewsWorld {
    // Declared before the views, so it is destroyed after them.
    LocalSession session;
    // Controllers receive these timers by reference or pointer, so they too must outlive the
    // views.
    kelvra::test::ManualTimers timers{true};
    QString uid;
    // Owns the opened views in opening order. Rows fetch them back by index with a static_cast, so
    // a changed order of open() calls in a row needs the matching index and type changed too.
    std::vector<std::unique_ptr<QObject>> views;
    QString id; // the group or block a row works on
    QString roomId;
    int toldGone = 0; // changes told after the undo stopped working

    // Builds a view, hands its ownership to the world and returns a borrowed pointer. The pointer
    // stays valid when the vector grows, because only the unique_ptr moves, and it dies when
    // cleanup() clears the views.
    template<typename T, typename... Args>
    T *open(Args &&...args)
    {
        auto view = std::make_unique<T>(std::forward<Args>(args)...);
        T *raw = view.get();
        views.push_back(std::move(view));
        return raw;
    }
    // Has the backend's test control fill a small study cycle for the signed-in student. False
    // means a status other than 200, which makes the row's arrange step fail.
    bool fixture()
    {
        return kelvra::test::callControl(session.backend().baseUrl(), "PUT", QStringLiteral("/__test/study_cycle_fixture"),
                                         Json{{"user_id", uid}, {"preset", "small"}})
                   .status
            == 200;
    }
    // Writes the column through the session instead of the profile service, so a row can put the
    // backend ahead of the copy the application holds.
    bool serverXp(qint64 xp) { return session.setProfileColumns(Json{{"xp", xp}}); }
};

// For tasks whose result does not matter to the row: true when the task finished without failing,
// and the value is dropped.
template<typename T>
bool viewsRan(QCoro::Task<T> task)
{
    auto r = runTask(std::move(task));
    return r.finished() && !r.failed();
}

// Folds a task that did not finish and one that failed into nullopt. If the task itself returns an
// optional, the result is nested, so callers test both layers or flatten them with
// value_or(std::nullopt).
template<typename T>
std::optional<T> viewsValue(QCoro::Task<T> task)
{
    auto r = runTask(std::move(task));
    if (!r.finished() || r.failed())
        return std::nullopt;
    return r.value();
}

// Returns a copy, so the block's id stays usable after complete() changes the controller's round.
// No round yet and no pending block both give nullopt.
std::optional<StudyBlock> viewsFirstPending(const StudyBlockController &blocks)
{
    if (!blocks.roundBlocks())
        return std::nullopt;
    for (const StudyBlock &b : blocks.roundBlocks()->blocks)
        if (b.status == BlockStatus::pending)
            return b;
    return std::nullopt;
}

// A round without blocks counts as loaded. Rows that need blocks must check for them separately.
bool viewsBlocksLoaded(StudyBlockController *blocks)
{
    return waitUntil([blocks] { return blocks->roundBlocks() && !blocks->loading(); });
}

// What a row does: arrange (views opened, values held), the write, and the first view
// still showing the old value ("" once every view shows the new one).
struct ViewsRow {
    const char *name;
    std::function<bool(ViewsWorld &)> arrange;
    std::function<bool(ViewsWorld &)> write;
    // Polled until it returns an empty string or the wait runs out, so it must tolerate being
    // called many times.
    std::function<QString(ViewsWorld &)> stale;
};

// A minimal import: one group with one subject and one topic, plus one window. Its minutes count
// from midnight, so 1140 is 19 × 60, or 19:00, and 1260 is 21:00. The row later looks for this
// single window and its weekday 2.
StudyCycleExportFile viewsRoutineFile()
{
    return StudyCycleExportFile::fromJson(Json{
        {"format", "kvx"}, {"version", 3},
        {"group", Json{{"label", "ENEM importado"}, {"subjects", Json::array({Json{{"name", "Matemática"}, {"topics", Json::array({Json{{"name", "Funções"}}})}}})}}},
        {"routine", Json{{"windows", Json::array({Json{{"weekday", 2}, {"start_minute", 1140}, {"end_minute", 1260}, {"label", "Noite"}}})}}}});
}

const std::vector<ViewsRow> &viewsRows()
{
    // Built once, on the first call. The data function and the test body both index this list, so
    // a row number means the same entry in both.
    static const std::vector<ViewsRow> rows = {
        {"first subject and topics start the round on the cycle home",
         [](ViewsWorld &w) {
             auto *cycle = w.open<StudyCycleController>();
             // Opened second, so the stale check finds it at index 1.
             auto *home = w.open<StudyBlockController>(w.timers);
             const auto group = viewsValue(cycle->createGroup(QStringLiteral("ENEM"), QStringLiteral("enem"), std::nullopt,
                                                           QStringLiteral("target"), QStringLiteral("#8B45A3"), 6, std::nullopt));
             // The first test catches a task that failed, the second a controller that returned no
             // group id.
             if (!group || !*group || !viewsRan(cycle->saveWindows(false, {StudyWindow{1, 1140, 1260, {}}, StudyWindow{3, 1140, 1260, {}}})))
                 return false;
             w.id = **group; // the group, for the write
             // The home must already hold an empty round here; otherwise a filled one afterwards
             // would prove nothing.
             return viewsBlocksLoaded(home) && home->roundBlocks()->blocks.isEmpty();
         },
         [](ViewsWorld &w) {
             auto *editor = w.open<StudyCycleController>(); // the group screen's own pair
             const auto subject = viewsValue(editor->saveSubject(w.id, QStringLiteral("Matemática"), 8, 6));
             // Asks that the call completed, not what it returned; the stale check judges the
             // effect.
             return subject && *subject
                 && viewsValue(editor->bulkAddTopics(**subject, {QStringLiteral("Funções"), QStringLiteral("Geometria")}, std::nullopt, std::nullopt))
                        .has_value();
         },
         [](ViewsWorld &w) -> QString {
             // This controller took no part in the write and is not reloaded here, so a filled
             // round must have reached it by itself.
             const auto *home = static_cast<StudyBlockController *>(w.views.at(1).get());
             const auto &state = StudyCycleService::instance().state();
             if (!state || !state->isReady())
                 return QStringLiteral("the cycle state is not ready");
             // Combines the service's shared state with the round the open controller holds, so an
             // outdated half on either side keeps the row stale.
             const CycleHomeData data(*state, home->roundBlocks().get(), home->today().get());
             return data.readyButEmpty() || !data.hasRound() ? QStringLiteral("the cycle home is still building its round") : QString();
         }},
        {"a credited block reaches the cycle dashboard",
         [](ViewsWorld &w) {
             if (!w.fixture())
                 return false;
             auto *blocks = w.open<StudyBlockController>(w.timers);
             // Loading before the write gives the service the chance to hold the old zero total,
             // which the later unforced load must not return.
             const auto before = viewsValue(StudyCycleDashboardService::instance().load(kDefaultDashboardRange, std::nullopt));
             return viewsBlocksLoaded(blocks) && before && before->dashboard && before->dashboard->summary.totals.investedSeconds == 0;
         },
         [](ViewsWorld &w) {
             auto *blocks = static_cast<StudyBlockController *>(w.views.at(0).get());
             const auto block = viewsFirstPending(*blocks);
             // A task that failed and a completion that was refused both end as false.
             return block && viewsValue(blocks->complete(block->id)).value_or(false);
         },
         [](ViewsWorld &) -> QString {
             // The dashboard screen's own load on opening: not forced.
             const auto now = viewsValue(StudyCycleDashboardService::instance().load(kDefaultDashboardRange, std::nullopt));
             // Any study time above zero is enough; the exact amount credited is not part of this
             // row.
             return now && now->dashboard && now->dashboard->summary.totals.investedSeconds > 0
                 ? QString()
                 : QStringLiteral("the dashboard still shows no study time");
         }},
        {"an import with the file's routine reaches the schedule editor",
         [](ViewsWorld &w) {
             auto *cycle = w.open<StudyCycleController>();
             // Leaves the open controller holding an empty list, the old value that the import
             // must replace.
             const auto windows = viewsValue(cycle->loadWindows());
             return windows && windows->isEmpty();
         },
         [](ViewsWorld &w) {
             auto *cycle = static_cast<StudyCycleController *>(w.views.at(0).get());
             // value_or(std::nullopt) removes the outer layer, so has_value() covers both a failed
             // task and an import without a result.
             return viewsValue(cycle->importGroup(true, viewsRoutineFile())).value_or(std::nullopt).has_value();
         },
         [](ViewsWorld &w) -> QString {
             const auto *held = static_cast<StudyCycleController *>(w.views.at(0).get());
             // Reads what the open controller holds without loading again, whereas the editor
             // below does load. The two checks cover a view already open and one opened later.
             if (!held->windows() || held->windows()->size() != 1)
                 return QStringLiteral("the open cycle screen keeps no windows");
             StudyCycleController editor; // the schedule editor opened afterwards
             const auto windows = viewsValue(editor.loadWindows());
             return windows && windows->size() == 1 && windows->first().weekday == 2 ? QString()
                                                                                    : QStringLiteral("the schedule editor offers no windows");
         }},
        {"the profile editor shows the level the backend has",
         [](ViewsWorld &w) {
             // Fills the held profile first, so that there is an old copy to age.
             if (!viewsValue(UserProfileService::instance().getProfile()).value_or(std::nullopt))
                 return false;
             // The held copy ages past its freshness; the backend's level moves on meanwhile.
             Clock::advance(3min);
             return w.serverXp(1600); // level 9
         },
         [](ViewsWorld &w) {
             auto *editor = w.open<ProfileEditController>();
             // Both tests are needed: a load can complete and still leave an error message on the
             // controller.
             return viewsRan(editor->load()) && !editor->errorMessage();
         },
         [](ViewsWorld &w) -> QString {
             const auto *editor = static_cast<ProfileEditController *>(w.views.at(0).get());
             return editor->level() == 9 ? QString() : QStringLiteral("the editor shows Nv. %1").arg(editor->level());
         }},
        {"an achievement's XP reaches the held profile and its level-up",
         [](ViewsWorld &w) {
             // The refresh makes the held profile start from 80 XP. Any level-up it leaves waiting
             // is dropped next, so the one found at the end must come from the achievement.
             if (!w.serverXp(80) || !viewsValue(UserProfileService::instance().refresh()).value_or(std::nullopt))
                 return false;
             (void)UserProfileService::instance().consumeLevelUp();
             auto *editor = w.open<ProfileEditController>();
             // Starting at level 2 is what makes the later level 3 a visible change.
             return viewsRan(editor->load()) && editor->level() == 2;
         },
         [](ViewsWorld &) {
             // Level 2 unlocks "Primeiros Passos", whose 25 XP take 80 to 105: level 3.
             return viewsRan(AchievementService::instance().triggerLevelCheck(2));
         },
         [](ViewsWorld &w) -> QString {
             // The copies are checked one after another: the service's profile, the guard's
             // profile, the open editor, then the waiting level-up. The text returned names the
             // first one still behind.
             const auto &held = UserProfileService::instance().cachedProfile();
             if (!held || held->xp != 105)
                 return QStringLiteral("the held profile lacks the achievement's XP");
             if (!authGuardProvider().profile() || authGuardProvider().profile()->xp != 105)
                 return QStringLiteral("the sidebar's profile lacks the achievement's XP");
             const auto *editor = static_cast<ProfileEditController *>(w.views.at(0).get());
             if (editor->level() != 3)
                 return QStringLiteral("the editor shows Nv. %1").arg(editor->level());
             // Taking the level-up consumes it, so this comes last: polls that stop at an earlier
             // check leave it waiting.
             const auto up = UserProfileService::instance().consumeLevelUp();
             return up && up->newLevel == 3 ? QString() : QStringLiteral("no level-up waits for the dialog");
         }},
        {"a rename reaches the sidebar and locks the name in every editor",
         [](ViewsWorld &w) {
             auto *editor = w.open<ProfileEditController>();
             // The name must still be changeable here, or the lock seen afterwards would not come
             // from this rename.
             return viewsRan(editor->load()) && editor->canChangeName();
         },
         [](ViewsWorld &w) {
             auto *editor = static_cast<ProfileEditController *>(w.views.at(0).get());
             return viewsValue(editor->changeName(QStringLiteral("Bia Souza"))).value_or(false);
         },
         [](ViewsWorld &w) -> QString {
             if (!authGuardProvider().profile() || authGuardProvider().profile()->name != QLatin1String("Bia Souza"))
                 return QStringLiteral("the sidebar keeps the old name");
             const auto *editor = static_cast<ProfileEditController *>(w.views.at(0).get());
             // The editor that made the change must lock itself without another load.
             if (editor->canChangeName())
                 return QStringLiteral("the open editor still offers \"Alterar\"");
             // A new controller starts with nothing held, so it shows that the new name and the
             // lock also come back from a load.
             ProfileEditController reopened;
             if (!viewsRan(reopened.load()) || reopened.canChangeName() || reopened.name() != QLatin1String("Bia Souza"))
                 return QStringLiteral("the reopened editor still offers \"Alterar\"");
             return {};
         }},
        {"a started exam shows on the simulations hub under it",
         [](ViewsWorld &w) {
             SimulationsHomeController::Options options;
             // Borrowed pointer into the world; the hub is destroyed before the timers.
             options.timers = &w.timers;
             auto *hub = w.open<SimulationsHomeController>(options);
             // Waits for the first load to end, since an empty list while loading would not show
             // that nothing is ongoing.
             return waitUntil([hub] { return !hub->loading(); }) && hub->ongoing().isEmpty();
         },
         [](ViewsWorld &w) {
             // Any olympiad serves, so the first one the backend lists is used.
             const auto list = viewsValue(OlympiadsService::instance().getStudyList());
             if (!list || list->isEmpty())
                 return false;
             const Olympiad &o = list->first();
             const SimulationRoomConfig config = SimulationRoomConfig(SimulationType::olympiad, true)
                                                     .copyWith({.olympiadId = o.id, .olympiadName = o.shortName, .questionCount = 5, .maxMembers = 1});
             // Two layers of failure: the task may not complete, or it may complete with a result
             // that is not a success.
             const auto created = viewsValue(SimulationService::instance().createRoom(config));
             if (!created || !created->isSuccess())
                 return false;
             // Kept for the stale check, which looks for this very room on the hub.
             w.roomId = created->data->roomId;
             const auto started = viewsValue(SimulationService::instance().startRoom(w.roomId));
             return started && started->isSuccess();
         },
         [](ViewsWorld &w) -> QString {
             const auto *hub = static_cast<SimulationsHomeController *>(w.views.at(0).get());
             // Matches by room id, so an unrelated ongoing exam would not pass the row.
             for (const SimulationListItem &item : hub->ongoing())
                 if (item.roomId == w.roomId)
                     return {};
             return QStringLiteral("the hub shows no \"Rolando agora\" card");
         }},
        {"a done block's undo is offered only while it works",
         [](ViewsWorld &w) {
             if (!w.fixture())
                 return false;
             auto *blocks = w.open<StudyBlockController>(w.timers);
             if (!viewsBlocksLoaded(blocks))
                 return false;
             const auto block = viewsFirstPending(*blocks);
             // The completion belongs to arranging here, because the change under test is the
             // passing of time.
             if (!block || !viewsValue(blocks->complete(block->id)).value_or(false))
                 return false;
             // Set before connecting, because the slot reads it on each change.
             w.id = block->id;
             // Counts the changes at which the undo is already gone. Changes told while it still
             // works add nothing, so a positive count means that a view was told after the window
             // closed. The slot refers to the world, which outlives the controller.
             QObject::connect(blocks, &StudyBlockController::changed, [&w, blocks] { w.toldGone += blocks->canUndo(w.id) ? 0 : 1; });
             // A second before the window closes "Desfazer" still works.
             w.timers.advance(std::chrono::milliseconds(StudyBlockController::kUndoWindow - 1s).count());
             // One second of the window is left: the undo must still be on offer and no change may
             // have said otherwise.
             return blocks->canUndo(w.id) && w.toldGone == 0;
         },
         [](ViewsWorld &w) {
             // Not a write: the window's end, on the application's clock.
             w.timers.advance(1000);
             // Together with the arrange step this makes (kUndoWindow - 1 s) + 1 s, exactly the
             // whole window, so the undo must be gone at the boundary itself and not a moment
             // later.
             return true;
         },
         [](ViewsWorld &w) -> QString {
             const auto *blocks = static_cast<StudyBlockController *>(w.views.at(0).get());
             if (blocks->canUndo(w.id))
                 return QStringLiteral("\"Desfazer\" is still offered");
             // canUndo() turning false is not enough: an open view redraws on the signal, so the
             // controller must also have emitted it.
             return w.toldGone > 0 ? QString() : QStringLiteral("no view was told that the undo went");
         }},
    };
    return rows;
}

} // namespace

// Runs the table with a new clock, session and student for each row, since init() and cleanup()
// surround every data row. No row can lean on what an earlier one wrote.
class TestViewsAfterWrites : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // Fixed before the world exists, so the session and the controllers see the same time from
        // the start.
        m_clock = std::make_unique<ScopedFixedClock>(QDateTime(QDate(2026, 6, 3), QTime(14, 0), Qt::UTC));
        m_world = std::make_unique<ViewsWorld>();
        QVERIFY2(m_world->session.start(), qPrintable(m_world->session.error()));
        // The reminders' sync on sign-in would read the cycle in the background.
        AppStorage::settings().setBool(QStringLiteral("config_notifications_enabled"), false);
        // Signing up comes after the notification setting above, because the sync that the setting
        // turns off is started by the sign-in.
        m_world->uid = m_world->session.signUp(LocalSession::email("bia"));
        QVERIFY(!m_world->uid.isEmpty());
        QVERIFY(LocalSession::waitForTheGuard());
        // Rows read the guard's profile directly, so being logged in is not enough: the profile
        // must have arrived as well.
        QVERIFY(waitUntil([] { return authGuardProvider().isLoggedIn() && authGuardProvider().profile().has_value(); }));
    }
    void cleanup()
    {
        // The views go first, while the session and timers they use still exist. The clock goes
        // last because the timers move it.
        m_world->views.clear();
        m_world->session.stop();
        m_world.reset();
        m_clock.reset();
    }

    void everyViewShowsTheWrite_data()
    {
        // The table carries just an index; the row's functions are looked up in viewsRows() when
        // the test runs.
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(viewsRows().size()); ++i)
            QTest::newRow(viewsRows()[size_t(i)].name) << i;
    }
    void everyViewShowsTheWrite()
    {
        QFETCH(int, row);
        const ViewsRow &r = viewsRows()[size_t(row)];
        // The three steps depend on each other in this order, and each has its own message, so a
        // failed setup is not mistaken for a stale view.
        QVERIFY2(r.arrange(*m_world), "the views did not open on the old value");
        QVERIFY2(r.write(*m_world), "the write did not go through");
        // Lives outside the polling lambda, so when the wait runs out it still holds the last
        // reason, which becomes the failure message.
        QString stale;
        (void)waitUntil([&] { return (stale = r.stale(*m_world)).isEmpty(); });
        QVERIFY2(stale.isEmpty(), qPrintable(stale));
    }

private:
    // Declared before the world, so it is destroyed after it, the same order cleanup() follows.
    std::unique_ptr<ScopedFixedClock> m_clock;
    std::unique_ptr<ViewsWorld> m_world;
};

#include "tst_views_after_writes.moc"
KELVRA_TEST_CLASS(TestViewsAfterWrites)
