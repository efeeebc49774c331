// The timer page saving over the local backend on loopback: a stopwatch run saved with
// tags through the real local-first save, the streak, achievement, ranking and cockpit
// steps run for real (only the streak sheet is recorded), and the page's panels showing
// the new week and race without a reload, at the place the weekly focus board gives.

#include "core/utils/iso_date_time.h"
#include "core/widgets/app_message.h"
#include "core/supabase/supabase_backend.h"
#include "core/user/services/own_numbers.h"
#include "features/screens/timer/screens/timer_screen.h"
#include "features/screens/timer/services/focus_cockpit_service.h"
#include "features/screens/timer/services/timer_beacon.h"
#include "core/services/user_activity_service.h"
#include "platform/ui/pressable.h"
#include "features/screens/timer/widgets/focus_week_hero.h"
#include "features/screens/timer/widgets/save_session_dialog.h"
#include "features/screens/timer/widgets/timer_screen_panels.h"
#include "platform/async/clock.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/toast_log.h"
#include "timer_controller_rig.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace kelvra;
using kelvra::test::LocalSession;

namespace {
// Noon in the middle of the week keeps the rival's run, two hours earlier, and the 26 minutes
// added by the first test inside one day and one week in Brasília time, so neither a day nor a
// week boundary can split the totals.
const QDateTime kSaveNow(QDate(2026, 3, 18), QTime(15, 0), Qt::UTC); // a Wednesday, 12:00 in Brasília

// Searches below each top-level widget, so a dialog is found wherever it is parented. Null means
// none exists yet, which lets the caller poll it until the dialog appears.
SaveSessionDialog *openCaptureDialog()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *found = top->findChild<SaveSessionDialog *>())
            return found;
    return nullptr;
}
} // namespace

// Qt Test runs init() and cleanup() around each test slot, so both tests start with a fresh local
// session, a new account and emptied service singletons. Those singletons outlive a test, hence
// their reset on both sides.
class TestTimerScreenSave : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // The app clock is fixed before the session starts, and the server gets the same instant
        // right after, so both sides agree on the current day and week.
        m_clock = std::make_unique<ScopedFixedClock>(kSaveNow);
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        QVERIFY(m_session.setServerClock(isoUtcText(kSaveNow)));
        // A rival with twenty minutes this week; both are adults, whom the boards rank.
        const Json adult{{"birth_year", 2000}, {"birth_month", 1}};
        const QString rival = m_session.signUp(LocalSession::email("rival"));
        QVERIFY(!rival.isEmpty());
        Json rivalColumns = adult;
        rivalColumns["user_id"] = rival;
        QCOMPARE(m_session.control(QStringLiteral("user_profile"), rivalColumns), 204);
        // Starts at 13:00 UTC and lasts 1200 s. That is less than the 1560 s the student saves
        // later, which puts the student first of two.
        QCOMPARE(m_session.control(QStringLiteral("timer_session"),
                                   Json{{"user_id", rival}, {"started_at", isoUtcText(kSaveNow.addSecs(-7200))},
                                        {"duration_seconds", 1200}, {"activity_type", "estudo"}}),
                 200);
        // The student signs up after the rival. The profile call below names no user, unlike the
        // rival's rows, which carry an explicit user_id.
        m_uid = m_session.signUp(LocalSession::email("foco"));
        QVERIFY(!m_uid.isEmpty());
        QVERIFY(m_session.setProfileColumns(adult));
        QVERIFY(LocalSession::waitForTheGuard());
        TimerBeacon::instance().clear();
        FocusCockpitService::instance().reset();
        UserActivityService::instance().reset();
    }
    void cleanup()
    {
        AppMessage::dismissAll();
        // The window goes before the rig because the page inside it holds a pointer to the rig's
        // timers.
        m_window.reset();
        m_rig.reset();
        FocusCockpitService::instance().reset();
        UserActivityService::instance().reset();
        m_session.stop();
        m_clock.reset();
    }

    void savedRunReachesTheServerAndThePanels();
    void ownActivitiesUpToTheLimit();

private:
    LocalSession m_session;
    std::unique_ptr<ScopedFixedClock> m_clock;
    std::unique_ptr<test::TimerRig> m_rig;
    std::unique_ptr<QWidget> m_window;
    QString m_uid;
};

void TestTimerScreenSave::savedRunReachesTheServerAndThePanels()
{
    m_rig = std::make_unique<test::TimerRig>();
    TimerControllerHooks hooks = test::rigHooks(m_rig->log);
    // Replaces the rig's hook with the real service, so a refresh asked for by the controller
    // changes the same value() that this test polls.
    hooks.refreshCockpit = []() -> QCoro::Task<std::optional<FocusCockpit>> {
        co_return co_await FocusCockpitService::instance().refresh(false);
    };
    TimerSaveSteps steps = TimerSaveSteps::defaults();
    int sheets = 0;
    steps.showStreakSheet = [&sheets](QWidget *, StreakResult result) -> QCoro::Task<> {
        // Adds 1 only when the result would open the dialog. A call whose result needs no sheet
        // leaves the count at 0.
        sheets += result.shouldShowDialog();
        co_return;
    };
    m_window = std::make_unique<QWidget>();
    // The window counts as shown, so its children become visible and are laid out, but nothing
    // reaches the screen.
    m_window->setAttribute(Qt::WA_DontShowOnScreen);
    m_window->resize(1440, 900);
    test::ToastLog toasts(m_window.get());
    // The window owns the page through the parent argument. It sits in no layout, so its geometry
    // is set by hand.
    auto *page = new TimerScreen({std::nullopt, std::nullopt, 26}, {&m_rig->timers, hooks, std::nullopt, steps, false, {}}, m_window.get());
    page->setGeometry(m_window->rect());
    m_window->show();
    // The first cockpit: nothing this week, no place in the race.
    QTRY_VERIFY_WITH_TIMEOUT(FocusCockpitService::instance().value(), 5000);
    QCOMPARE(page->panels()->raceText(), QStringLiteral("Salve uma sessão de foco para entrar no ranking da semana."));
    QTRY_VERIFY_WITH_TIMEOUT(page->controller().isInitialized(), 2000);

    auto *start = [&]() -> ui::Pressable * {
        for (auto *b : page->findChildren<ui::Pressable *>())
            if (b->accessibleName() == QLatin1String("Iniciar"))
                return b;
        return nullptr;
    }();
    QVERIFY(start);
    // Calls the handler directly, without mouse events, so the press depends on neither focus nor
    // position.
    start->onPressed();
    m_rig->timers.advance(26 * 60 * 1000);
    QVERIFY(page->capture());
    // The server clock was set by hand in init() and is brought level with the app clock again
    // before the run is saved.
    QVERIFY(m_session.setServerClock(isoUtcText(Clock::now().toUTC())));
    SaveSessionDialog *dialog = nullptr;
    // The assignment sits inside the condition so that each retry searches again and the last
    // result stays in dialog.
    QTRY_VERIFY_WITH_TIMEOUT((dialog = openCaptureDialog()) != nullptr, 2000);
    // The stored tags checked below are "física" and "óptica": the text is split at the comma, and
    // the space and leading # are dropped.
    dialog->tagsField()->setText(QStringLiteral("física, #óptica"));
    dialog->save();
    QTRY_VERIFY_WITH_TIMEOUT(toasts.shown.contains(QStringLiteral("ok: Sessão salva! +26 XP")), 5000);
    QVERIFY(!page->capture());

    // On the server, with its tags.
    auto query = SupabaseBackend::client().from(QStringLiteral("timer_sessions"));
    query.select(QStringLiteral("duration_seconds,tags,activity_type")).eq(QStringLiteral("user_id"), m_uid);
    auto rows = test::runTask(query.execute());
    QVERIFY(rows.finished() && !rows.failed());
    QCOMPARE(int(rows.value().data.size()), 1);
    const Json row = rows.value().data.front();
    QCOMPARE(row.value("duration_seconds", 0), 26 * 60);
    // The outer parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    QCOMPARE(row.value("tags", Json::array()), (Json::array({"física", "óptica"})));

    // The streak of the day moved (its sheet was asked for) and the panels follow the
    // cockpit fetched again: the week holds the session, the race has the student in it.
    QTRY_COMPARE_WITH_TIMEOUT(sheets, 1, 5000);
    // Retried because the success toast can appear before the cockpit has been fetched again; 26 *
    // 60 is 1560 s.
    QTRY_COMPARE_WITH_TIMEOUT(FocusCockpitService::instance().value()->week.focusSeconds, 26 * 60, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(page->panels()->raceText(), QStringLiteral("1º de 2 no Brasil nesta semana · você lidera!"), 5000);
    // The weekly focus board names the same place, and so does the held place the player
    // card follows.
    auto board = test::runTask(SupabaseBackend::client().rpc(QStringLiteral("get_timer_weekly_ranking"), Json{{"p_scope", "nacional"}}));
    QVERIFY(board.finished() && !board.failed());
    QCOMPARE(board.value().at("current_user").at("position").get<int>(), 1);
    QCOMPARE(board.value().at("entries").size(), size_t(2));
    QTRY_VERIFY_WITH_TIMEOUT(OwnNumbers::place(QStringLiteral("foco_nacional"), QStringLiteral("week")), 5000);
    QCOMPARE(OwnNumbers::place(QStringLiteral("foco_nacional"), QStringLiteral("week"))->position, 1);
    QTRY_VERIFY_WITH_TIMEOUT(page->panels()->slot(TimerScreenPanels::week)->findChild<FocusWeekHero *>(), 2000);
    // The hero is looked up anew each time instead of being kept in a pointer, so a panel rebuilt
    // by a refresh leaves nothing stale here.
    QVERIFY2(page->panels()->slot(TimerScreenPanels::week)->findChild<FocusWeekHero *>()->accessibleName().startsWith(QStringLiteral("26min")),
             qPrintable(page->panels()->slot(TimerScreenPanels::week)->findChild<FocusWeekHero *>()->accessibleName()));
}

// Adds two activities through the page's own controls and checks that the add button disappears
// once the limit is reached.
void TestTimerScreenSave::ownActivitiesUpToTheLimit()
{
    m_rig = std::make_unique<test::TimerRig>();
    m_window = std::make_unique<QWidget>();
    m_window->setAttribute(Qt::WA_DontShowOnScreen);
    m_window->resize(1024, 768);
    TimerScreenDeps deps;
    deps.timers = &m_rig->timers;
    deps.hooks = test::rigHooks(m_rig->log);
    deps.tour = false;
    auto *page = new TimerScreen({}, std::move(deps), m_window.get());
    page->setGeometry(m_window->rect());
    m_window->show();
    QTRY_VERIFY_WITH_TIMEOUT(UserActivityService::instance().isLoaded(), 5000);
    // Hidden buttons are skipped, so a null result also means "no longer offered", which the
    // full-list check relies on. The root is a parameter because the confirm button is searched
    // from the whole window, not just the page.
    auto pressable = [](QWidget *in, const QString &name) -> ui::Pressable * {
        for (auto *b : in->findChildren<ui::Pressable *>())
            if (b->accessibleName() == name && b->isVisible())
                return b;
        return nullptr;
    };
    for (const QString &name : {QStringLiteral("Redação"), QStringLiteral("Leitura")}) {
        ui::Pressable *add = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((add = pressable(page, QStringLiteral("Nova atividade"))) != nullptr, 2000);
        add->onPressed();
        QLineEdit *field = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((field = m_window->findChild<QLineEdit *>()) != nullptr && field->isVisible(), 2000);
        // The leading spaces must be trimmed, since the label is later compared with the bare
        // name.
        field->setText(QStringLiteral("  ") + name);
        ui::Pressable *confirm = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((confirm = pressable(m_window.get(), QStringLiteral("Adicionar"))) != nullptr, 2000);
        confirm->onPressed();
        // Stored on the server, listed on the page and chosen for the next run.
        QTRY_VERIFY_WITH_TIMEOUT(pressable(page, name), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(UserActivityService::instance().resolve(page->controller().activityKey()).label, name, 2000);
        // Wait for the field to go, or the next round could find the old one and type into it.
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->findChild<QLineEdit *>(), 2000);
    }
    // The two additions bring the total exactly to the limit. The table holds only two rows for
    // this user, so the rest of the count comes from entries not stored there.
    QCOMPARE(UserActivityService::instance().totalCount(), UserActivityService::kMaxActivities);
    QTRY_VERIFY_WITH_TIMEOUT(!pressable(page, QStringLiteral("Nova atividade")), 2000); // the list is full
    auto query = SupabaseBackend::client().from(QStringLiteral("user_activities"));
    query.select(QStringLiteral("label")).eq(QStringLiteral("user_id"), m_uid);
    auto rows = test::runTask(query.execute());
    QVERIFY(rows.finished() && !rows.failed());
    QCOMPARE(int(rows.value().data.size()), 2);
}

// The moc output is included after the class because a Q_OBJECT class defined in a .cpp file needs
// its meta-object code compiled in the same unit.
KELVRA_TEST_CLASS(TestTimerScreenSave)
#include "tst_timer_screen_save.moc"
