// Every page of the route table, opened as the seeded demo student meets it (a study cycle
// with twelve weeks behind it, finished and running simulations, rooms, the league's
// students, medals and goals), at the four window sizes the application is made for. At
// each size the page is drawn once and every text it draws is checked (cut_text_rules.h),
// the shell's navigation takes the form of the window's width (bottom bar, compact or
// expanded rail) and the Today tab inside it takes two columns from a 1024-wide window;
// its picture goes to <build>/screen_sweep/<route>-<w>x<h>.png for a reviewer. Then the
// sheets and dialogs the page opens from its main actions (sheet_cases.h) are opened over it
// at that size and checked the same way, step by step (<route>@<sheet>-<step>-<w>x<h>.png).
// Last, the window goes back to the narrowest size and the page is checked once more
// (<route>-<w>x<h>-after-resize.png): what was laid out wide must fit narrow again. At
// every step a box cut by its scrolling page's right edge counts too (past_edge_rules.h).
// Routes the signed-in student is sent away from (sign-in, onboarding, the notices) are
// opened by a router of their own without the application's redirect.

#include "screen_sweep/cut_text_rules.h"
#include "screen_sweep/drawn_text.h"
#include "screen_sweep/known_faults.h"
#include "screen_sweep/past_edge_rules.h"
#include "screen_sweep/sheet_cases.h"
#include "screen_sweep/sweep_routes.h"
#include "screen_sweep/sweep_settle.h"
#include "screen_sweep/sweep_shard.h"

#include "core/app/backend_config.h"
#include "shell/my_app.h"
#include "core/app/service_addresses.h"
#include "core/motion/app_motion.h"
#include "core/router/app_router.h"
#include "shell/app_routes.h"
#include "core/services/cloudflare_service.h"
#include "core/services/maintenance_feature.h"
#include "core/theme/app_theme.h"
#include "core/supabase/auth_guard_provider.h"
#include "e2e/e2e_support.h"
#include "features/pages/home/adaptive_navigation.h"
#include "features/pages/today/screens/today_screen.h"
#include "features/screens/olympiads/services/olympiads_service.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "features/screens/splash/splash_screen.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"
#include "platform/async/clock.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "platform/router/route_table.h"
#include "platform/ui/desktop_input.h"
#include "support/local_session.h"
#include "support/rpc_calls.h"

#include <QDir>
#include <QLocale>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvra;
using kelvra::test::LocalSession;

namespace {

const QList<QSize> kSizes{{420, 844}, {1024, 768}, {1280, 720}, {1440, 900}};

// The demo student's handle, set at her onboarding.
const QString kUsername = QStringLiteral("ana_lima");

QString fileStem(const QString &pattern)
{
    QString s = pattern.mid(1);
    s.replace(u'/', u'_').remove(u':');
    return s.isEmpty() ? QStringLiteral("splash") : s;
}

// The content of the visible scroll area whose content runs furthest past its viewport.
QWidget *tallestScrolledContent(QWidget *window)
{
    QWidget *best = nullptr;
    int most = 0;
    for (QScrollArea *area : window->findChildren<QScrollArea *>()) {
        QWidget *content = area->widget();
        if (!area->isVisible() || !content)
            continue;
        if (const int past = content->height() - area->viewport()->height(); past > most) {
            most = past;
            best = content;
        }
    }
    return best;
}

// The first "id" in a procedure's reply, however the list is wrapped.
QString firstId(const Json &reply)
{
    if (reply.is_object()) {
        if (reply.contains("id"))
            return reply["id"].is_string() ? readString(reply, "id") : QString::number(reply["id"].get<qint64>());
        for (const auto &[key, value] : reply.items())
            if (const QString id = firstId(value); !id.isEmpty())
                return id;
    } else if (reply.is_array()) {
        for (const Json &item : reply)
            if (const QString id = firstId(item); !id.isEmpty())
                return id;
    }
    return {};
}

// Closes what is open over the page (a sheet, a celebration); true if anything was.
bool closeOpenRoutes(QWidget *window)
{
    const QList<ui::ModalRoute *> open = test::openRoutes(window);
    for (ui::ModalRoute *route : open)
        route->close({}, ui::Animated::No);
    return !open.isEmpty();
}

// The window's picture, and that of its longest scrolling content where it runs past the
// window. A passing toast (checked already) would hide the top bar: it is left out.
void savePictures(QWidget *window, const QString &stem)
{
    static const QString folder = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../screen_sweep"));
    QList<QWidget *> toasts;
    for (QWidget *w : window->findChildren<QWidget *>())
        if (w->isVisible() && QByteArray(w->metaObject()->className()).endsWith("ToastCard"))
            toasts << w;
    for (QWidget *w : std::as_const(toasts))
        w->hide();
    (void)window->grab().save(QDir(folder).filePath(stem + QStringLiteral(".png")));
    const QList<ui::ModalRoute *> open = test::openRoutes(window);
    if (QWidget *content = tallestScrolledContent(open.isEmpty() ? window : static_cast<QWidget *>(open.back())))
        (void)content->grab().save(QDir(folder).filePath(stem + QStringLiteral("-whole.png")));
    for (QWidget *w : std::as_const(toasts))
        w->show();
}

} // namespace

class TestScreenSweep : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void everyPageRouteHasALocation();
    void pages_data();
    void pages();

private:
    bool enterAsDemo();
    void gatherLocations();
    [[nodiscard]] bool reachableInTheApp(const QString &pattern, const QString &location) const;
    // The page shown for location at every size, checked; the faults not known.
    QStringList sweep(const QString &pattern, const QString &location);

    std::unique_ptr<ScopedFixedClock> m_clock;
    QTemporaryDir m_dir;
    LocalSession m_session;
    std::unique_ptr<MyApp> m_app;
    std::unique_ptr<Router> m_bareRouter;
    std::unique_ptr<Navigator> m_bareWindow;
    QHash<QString, QString> m_locations; // pattern -> location
    QString m_runningRoom;
    QString m_pictures;
};

void TestScreenSweep::initTestCase()
{
    test::useBuildData();
    // As the application's start sets them: the dark palette and Brazilian formats.
    SystemUI::applyDark();
    ui::installDesktopInput(); // the application's style: its scroll bars take their own width
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    AppMotion::setReduced(true);
    Router::setLocationFollowsPushes(true);
    // Monday 4 May 2026, 19:10 in Brasília: the demo cycle's evening window, a school week.
    m_clock = std::make_unique<ScopedFixedClock>(QDateTime::fromString(QStringLiteral("2026-05-04T22:10:00Z"), Qt::ISODate));
    QVERIFY(m_dir.isValid());
    m_session.useDataFile(m_dir.filePath(QStringLiteral("local_backend.sqlite3"))); // the league's students come with a data file
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    backend::LocalBackend &b = m_session.backend();
    qApp->setProperty(kLocalBackendUrlProperty, b.baseUrl().toString());
    qApp->setProperty(kLocalEdgeUrlProperty, b.edgeUrl().toString());
    qApp->setProperty(kLocalDownloadsUrlProperty, b.downloadsUrl().toString());
    qApp->setProperty(kLocalAiUrlProperty, b.aiUrl().toString());
    CloudflareService::instance().configure({.baseUrl = b.edgeUrl(), .webOrigin = QStringLiteral("https://app.kelvra.test")});
    QCOMPARE(m_session.control(QStringLiteral("ai"), Json{{"step_ms", 0}, {"ping_ms", 15000}, {"slow_ms", 1}}), 200);
    m_app = std::make_unique<MyApp>();
    m_app->resize(kSizes.front());
    m_app->show();
    QVERIFY(test::waitUntil([] { return appRouter().location() == QLatin1String("/auth"); }, 15000));
    QVERIFY(enterAsDemo());
    gatherLocations();
    m_pictures = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../screen_sweep"));
    QVERIFY(QDir().mkpath(m_pictures));
    // The pages the application's redirect keeps from a signed-in student.
    RouterConfig bare;
    bare.routes = appRoutes();
    bare.initialLocation = QString();
    m_bareRouter = std::make_unique<Router>(std::move(bare));
    m_bareWindow = std::make_unique<Navigator>(m_bareRouter.get());
}

void TestScreenSweep::cleanupTestCase()
{
    m_bareWindow.reset();
    m_bareRouter.reset();
    m_app.reset();
    m_session.stop();
    StudyCycleService::instance().reset();
    m_clock.reset();
    Router::setLocationFollowsPushes(false);
    AppMotion::setReduced(false);
}

bool TestScreenSweep::enterAsDemo()
{
    if (m_session.signUp(QStringLiteral("ana.lima@kelvra.test")).isEmpty()
        || !test::waitUntil([] { return appRouter().location() == QLatin1String("/onboarding"); }, 15000))
        return false;
    if (!m_session.setProfileColumns(Json{{"name", "Ana Beatriz Lima"}, {"username", kUsername}, {"onboarding_completed", true},
                                          {"state_code", "PE"}, {"state", "Pernambuco"}}))
        return false;
    // Her answers, as the settings' academic profile and her card show them: three
    // olympiads (more than her card's chip row holds on one line), a level, goals, a goal
    // for the day.
    auto studyList = test::runTask(OlympiadsService::instance().getStudyList());
    if (!studyList.finished() || studyList.failed() || studyList.value().size() < 3) {
        qWarning("no study list of three");
        return false;
    }
    Json chosen = Json::array();
    for (qsizetype i = 0; i < 3; ++i)
        chosen.push_back(Json{{"id", studyList.value().at(i).id}});
    const Json answers = test::callRpc(QStringLiteral("complete_onboarding"),
                                       Json{{"p_name", "Ana Beatriz Lima"}, {"p_username", kUsername}, {"p_birth_month", 1}, {"p_birth_year", 2009},
                                            {"p_state_code", "PE"}, {"p_experience", "base"}, {"p_main_goals", Json::array({"medal", "learn"})},
                                            {"p_daily_time", "30-60"}, {"p_selected_olympics", chosen}});
    if (answers.contains("__error") || readString(answers, "status") == QLatin1String("error")) {
        qWarning("answers refused: %s", answers.dump().c_str());
        return false;
    }
    auto refreshed = test::runTask(authGuardProvider().refresh());
    return refreshed.finished() && !refreshed.failed()
        && test::waitUntil([] { return appRouter().location() == QLatin1String("/hoje"); }, 15000) && LocalSession::waitForTheGuard();
}

// Each page route with the demo's own rows filled in: her group, her rooms (finished with
// others, running, waiting), a question of each bank, an olympiad, her profile.
void TestScreenSweep::gatherLocations()
{
    auto &simulations = SimulationService::instance();
    auto finished = test::runTask(simulations.getUserSimulations(QStringLiteral("finished"), 20));
    auto ongoing = test::runTask(simulations.getUserSimulations(QStringLiteral("ongoing"), 20));
    QString finishedRoom, runningRoom, waitingRoom, waitingCode;
    if (finished.finished() && !finished.failed())
        for (const SimulationListItem &item : finished.value().data)
            if (finishedRoom.isEmpty() && item.roomId && item.roomMembersCount.value_or(1) > 1)
                finishedRoom = *item.roomId;
    if (ongoing.finished() && !ongoing.failed())
        for (const SimulationListItem &item : ongoing.value().data) {
            if (!item.roomId)
                continue;
            if (item.isWaitingRoom() && waitingRoom.isEmpty()) {
                waitingRoom = *item.roomId;
                waitingCode = item.roomCode.value_or(QString());
            } else if (item.isStartedRoom() && runningRoom.isEmpty()) {
                runningRoom = *item.roomId;
            }
        }
    // Any room's code opens the invitation page; a waiting room's first.
    for (const auto *list : {&ongoing, &finished})
        if (waitingCode.isEmpty() && list->finished() && !list->failed())
            for (const SimulationListItem &item : list->value().data)
                if (waitingCode.isEmpty() && item.roomCode && !item.roomCode->isEmpty())
                    waitingCode = *item.roomCode;
    auto state = test::runTask(StudyCycleService::instance().getState(true));
    QString group;
    if (state.finished() && !state.failed() && state.value() && !state.value()->groups.isEmpty())
        group = state.value()->groups.front().id;
    const QString question = firstId(test::callRpc(QStringLiteral("get_filtered_questions_by_status"), Json{{"p_limit", 1}}));
    const QString enem = firstId(test::callRpc(QStringLiteral("get_enem_questions"), Json{{"p_limit", 1}}));
    const QString profile = QStringLiteral("/profile/") + kUsername;
    const auto room = [](const char *prefix, const QString &id) {
        return id.isEmpty() ? QString() : QString::fromLatin1(prefix) + simRouteSegment(id);
    };
    m_runningRoom = runningRoom;
    m_locations = {
        {"/", "/"},
        {"/presentation", "/presentation"},
        {"/manutencao", "/manutencao"},
        {"/manutencao/:feature", "/manutencao/" + maintenanceFeatureKey(MaintenanceFeature::simulations)},
        {"/tempo-esgotado", "/tempo-esgotado"},
        {"/responsavel", "/responsavel"},
        {"/responsavel/entrar", "/responsavel/entrar"},
        {"/responsavel/convite", "/responsavel/convite"},
        {"/conta-suspensa", "/conta-suspensa"},
        {"/onboarding", "/onboarding"},
        {"/auth", "/auth"},
        {"/auth/signup", "/auth/signup"},
        {"/reset-password", "/reset-password"},
        {"/hoje", "/hoje"},
        {"/praticar", "/praticar"},
        {"/liga", "/liga"},
        {"/eu", "/eu"},
        {"/debug", "/debug"},
        {"/calendario-olimpico", "/calendario-olimpico"},
        {"/timer", "/timer"},
        {"/timer/history", "/timer/history"},
        {"/ciclo-de-estudos", "/ciclo-de-estudos"},
        {"/ciclo-de-estudos/dashboard", "/ciclo-de-estudos/dashboard"},
        {"/ciclo-de-estudos/:groupId", group.isEmpty() ? QString() : "/ciclo-de-estudos/" + group},
        {"/questions", "/questions"},
        {"/questions/:id", question.isEmpty() ? QString() : "/questions/" + question},
        {"/enem", "/enem"},
        {"/enem/:id", enem.isEmpty() ? QString() : "/enem/" + enem},
        {"/simulations", "/simulations"},
        {"/simulations/config", "/simulations/config?type=olympiad"},
        {"/simulations/room/:roomId", room("/simulations/room/", waitingRoom)},
        {"/simulations/exam/:roomId", room("/simulations/exam/", runningRoom)},
        {"/simulations/results/:roomId", room("/simulations/results/", finishedRoom)},
        {"/simulations/results/:roomId/gabarito", finishedRoom.isEmpty() ? QString() : room("/simulations/results/", finishedRoom) + "/gabarito"},
        {"/simulations/waiting-results/:roomId", room("/simulations/waiting-results/", runningRoom)},
        {"/simulations/history", "/simulations/history"},
        {"/simulations/history/:roomId", room("/simulations/history/", finishedRoom)},
        {"/simulations/join/:code", waitingCode.isEmpty() ? QString() : "/simulations/join/" + waitingCode},
        {"/olimpiadas", "/olimpiadas"},
        {"/olimpiadas/:slug", "/olimpiadas/obmep"},
        {"/ai-chat", "/ai-chat"},
        {"/achievements", "/achievements"},
        {"/noticias-e-avisos", "/noticias-e-avisos"},
        {"/config", "/config"},
        {"/config/responsavel", "/config/responsavel"},
        {"/config/update-profile", "/config/update-profile"},
        {"/config/licencas", "/config/licencas"},
        {"/profile/:username", profile},
        {"/profile/:username/edit", profile + "/edit"},
        {"/profile/:username/seguidores", profile + "/seguidores"},
        {"/profile/:username/seguindo", profile + "/seguindo"},
        {"/profile/:username/avatar", profile + "/avatar"},
        {"/profile/:username/conquistas", profile + "/conquistas"},
    };
}

void TestScreenSweep::everyPageRouteHasALocation()
{
    for (const QString &pattern : test::pagePatterns(appRoutes())) {
        QVERIFY2(m_locations.contains(pattern), qPrintable(pattern + QStringLiteral(": no location to open it")));
        QVERIFY2(!m_locations.value(pattern).isEmpty(), qPrintable(pattern + QStringLiteral(": the demo has nothing to open it with")));
    }
}

void TestScreenSweep::pages_data()
{
    QTest::addColumn<QString>("pattern");
    const QStringList patterns = test::pagePatterns(appRoutes());
    for (qsizetype i = 0; i < patterns.size(); ++i)
        if (test::sweepShard().runs(std::size_t(i)))
            QTest::newRow(qPrintable(patterns.at(i))) << patterns.at(i);
}

void TestScreenSweep::pages()
{
    QFETCH(QString, pattern);
    const QString location = m_locations.value(pattern);
    if (location.isEmpty())
        QSKIP("no location (everyPageRouteHasALocation fails for it)");
    // The waiting screen shows a room the student has handed in while others still write:
    // the running room, handed in now (its exam page comes earlier in the table).
    if (pattern == QLatin1String("/simulations/waiting-results/:roomId")) {
        KELVRA_AWAIT(handedIn, SimulationService::instance().finishSimulation({}, m_runningRoom, false));
        QVERIFY(handedIn.value().isSuccess());
    }
    const QStringList faults = sweep(pattern, location);
    for (const QString &f : faults)
        qWarning("%s", qPrintable(f));
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 texts cut or overlapping, or boxes past the edge (above)").arg(faults.size())));
}

bool TestScreenSweep::reachableInTheApp(const QString &pattern, const QString &location) const
{
    const Resolution r = appRouter().resolve(location);
    return r.ok() && r.state().fullPath == pattern;
}

QStringList TestScreenSweep::sweep(const QString &pattern, const QString &location)
{
    const bool inApp = reachableInTheApp(pattern, location);
    QWidget *window = inApp ? static_cast<QWidget *>(m_app.get()) : m_bareWindow.get();
    Router &router = inApp ? appRouter() : *m_bareRouter;
    // What the last page left open (a sheet, a celebration) goes first.
    (void)closeOpenRoutes(m_app.get());
    m_app->setVisible(inApp);
    m_bareWindow->setVisible(!inApp);
    window->resize(kSizes.front());
    // The splash stays for its minimum while it is drawn, as a student's start shows it.
    if (pattern == QLatin1String("/"))
        SplashScreen::setDefaultTimingForTests(SplashTiming{.minimumMs = 600000});
    router.go(location);
    const bool arrived = test::waitUntil([&] { return router.currentState().fullPath == pattern; }, 10000);
    if (!arrived)
        return {QStringLiteral("%1 did not open (at %2)").arg(location, router.currentState().location)};
    const auto quickSplash = qScopeGuard([] { SplashScreen::setDefaultTimingForTests(SplashTiming{.minimumMs = 0, .exitMs = 0}); });
    QStringList unexpected;
    // Every text drawn in the window now, checked; what is not known goes to unexpected.
    const auto check = [&](const QString &key, const QString &where, int width) {
        QList<test::TextFault> faults = test::textFaults(test::drawnTexts(window));
        for (const test::EdgeFault &e : test::pastEdgeFaults(window))
            faults.append({QStringLiteral("past the edge"), e.widget, QString(), e.detail});
        for (const test::TextFault &f : std::as_const(faults)) {
            const QString line = QStringLiteral("%1: %2 %3 \"%4\" (%5)").arg(where, f.kind, f.widget, f.text, f.detail);
            if (const test::KnownFault *known = test::knownFault(key, width, f))
                qInfo("known (%s): %s", known->item, qPrintable(line));
            else if (!unexpected.contains(line))
                unexpected << line;
        }
    };
    // The shell's navigation in the form of the window's width: the bottom bar on a phone,
    // the compact rail, the expanded rail (and back again after the resize).
    const auto checkShell = [&](const QString &where, int width) {
        for (const AdaptiveNavigation *nav : window->findChildren<AdaptiveNavigation *>())
            if (nav->isVisible() && nav->form() != AdaptiveNavigation::formFor(width))
                unexpected << QStringLiteral("%1: the shell's navigation in form %2, not %3")
                                  .arg(where)
                                  .arg(int(nav->form()))
                                  .arg(int(AdaptiveNavigation::formFor(width)));
    };
    QList<const test::SheetCase *> sheets;
    for (const test::SheetCase &c : test::sheetCases())
        if (c.pattern == pattern)
            sheets << &c;
    for (const QSize size : kSizes) {
        window->resize(size);
        const QString where = QStringLiteral("%1 %2x%3").arg(pattern).arg(size.width()).arg(size.height());
        if (!test::settle(window))
            qWarning("%s: still loading when drawn", qPrintable(where));
        if (router.currentState().fullPath != pattern) {
            unexpected << QStringLiteral("%1: left for %2").arg(where, router.currentState().location);
            break;
        }
        check(pattern, where, size.width());
        checkShell(where, size.width());
        // The Today tab in the shell: the rail narrows the page, the layout follows the window.
        for (const TodayScreen *today : window->findChildren<TodayScreen *>())
            if (today->isVisible() && today->isTwoColumns() != (size.width() >= TodayScreen::kTwoColumnsFrom))
                unexpected << QStringLiteral("%1: the Today page in %2 column(s)").arg(where).arg(today->isTwoColumns() ? 2 : 1);
        // A celebration the student's numbers raised (a level, the tutor unlocked) is checked
        // over the page, then closed for the page's own picture.
        if (closeOpenRoutes(window)) {
            (void)test::settle(window);
            check(pattern, where, size.width());
        }
        const QString picture = QStringLiteral("%1-%2x%3").arg(fileStem(pattern)).arg(size.width()).arg(size.height());
        savePictures(window, picture);
        // Then each sheet the page opens, step by step, over the page at this size.
        for (const test::SheetCase *sheet : std::as_const(sheets)) {
            for (const test::SheetStep &step : sheet->steps) {
                const QString at = QStringLiteral("%1 %2/%3 %4x%5").arg(pattern, sheet->name, step.name).arg(size.width()).arg(size.height());
                if (!step.act(window)) {
                    unexpected << QStringLiteral("%1: the step did not open").arg(at);
                    break;
                }
                if (!test::settle(window))
                    qWarning("%s: still loading when drawn", qPrintable(at));
                check(pattern + u'@' + sheet->name, at, size.width());
                savePictures(window, QStringLiteral("%1@%2-%3-%4x%5").arg(fileStem(pattern), sheet->name, step.name).arg(size.width()).arg(size.height()));
            }
            (void)closeOpenRoutes(window);
            if (sheet->restore)
                sheet->restore(window);
            (void)test::settle(window);
        }
    }
    // Back to the narrowest after the widest, as a student drags the window: cards and
    // texts laid out wide must fit again.
    if (router.currentState().fullPath == pattern) {
        const QSize narrow = kSizes.front();
        window->resize(narrow);
        const QString where = QStringLiteral("%1 %2x%3 after %4").arg(pattern).arg(narrow.width()).arg(narrow.height()).arg(kSizes.back().width());
        if (!test::settle(window))
            qWarning("%s: still loading when drawn", qPrintable(where));
        if (router.currentState().fullPath == pattern) {
            check(pattern, where, narrow.width());
            checkShell(where, narrow.width());
            savePictures(window, QStringLiteral("%1-%2x%3-after-resize").arg(fileStem(pattern)).arg(narrow.width()).arg(narrow.height()));
        }
    }
    return unexpected;
}

QObject *newScreenSweepTest()
{
    return new TestScreenSweep;
}

#include "tst_screen_sweep.moc"
