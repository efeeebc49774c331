// The new-simulation form's controller against the local backend in-process: the mode
// rules and limits as tables, the loads and their failures, the single-combo fit, the
// debounced recount on virtual time, replies that come back out of order (a late
// catalogue, overlapping recounts) and the creation of a room, its refusal and the rival's
// invitation.

#include "core/services/cloudflare_service.h"
#include "features/screens/olympiads/services/olympiads_service.h"
#include "features/screens/simulations/controllers/simulation_config_controller.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/database.h"
#include "platform/async/clock.h"
#include "support/backend_controls.h"
#include "support/coro_test.h"
#include "support/local_session.h"
#include "support/manual_timers.h"
#include "support/multi_test.h"
#include "support/request_log.h"
#include "simulation_test_support.h"

#include <QSignalSpy>
#include <QTest>

using namespace kelvra;

namespace {

using Mode = SimulationMode;

// Five ENEM questions of a past year in one area: a combination smaller than a room's 90
// questions, which the written bank does not have (each area of its year holds more).
void seedSmallEnemYear(backend::LocalBackend &backend)
{
    backend.catalogue().addSeed({QStringLiteral("enem_small_year_fixture"), 1, [](backend::Database &db, const QDateTime &) {
        // The rows get ids 980001 to 980005 and exam_index 46 to 50, so no two of them share
        // either.
        for (int i = 1; i <= 5; ++i)
            db.exec(QStringLiteral("INSERT INTO enem_questions(id, year, exam_index, discipline, correct_letter, tags) "
                                   "VALUES (?, 2019, ?, 'ciencias-humanas', 'A', '[]')"),
                    {980000 + i, 45 + i});
    }});
}

// The table columns hold modes as plain ints; modeRules casts each one back to Mode before
// applying it.
QList<int> modeList(std::initializer_list<Mode> modes)
{
    QList<int> out;
    for (Mode m : modes)
        out << int(m);
    return out;
}

} // namespace

// Every test runs against a freshly started backend with two users. Two kinds of time are in play:
// debounce timers move only when the test calls timers.advance, while replies arrive in real time
// and are awaited with QTRY or runTask. The services are singletons, so their caches are emptied
// before and after each test.
class TestSimulationConfigController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // m_session is a member used by every test, so the hook is set in both branches; the seed for
    // the refusal then does not carry over to the tests after it.
    void init()
    {
        // Only the refusal asks for a combination smaller than a room.
        if (qstrcmp(QTest::currentTestFunction(), "refusedCreation") == 0)
            m_session.beforeStart(seedSmallEnemYear);
        else
            m_session.beforeStart({});
        // The backend has to be running before its edge URL is read and before anyone can sign up.
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        CloudflareService::instance().configure({.baseUrl = m_session.backend().edgeUrl(), .webOrigin = QStringLiteral("https://app.kelvra.test")});
        // Catalogues cached from the previous test's backend would otherwise answer in place of
        // the new one.
        SimulationService::instance().clearCatalogueCaches();
        OlympiadsService::instance().resetForTests();
        // Only bia's id is kept, as the rival that createRoom passes to the controller.
        m_rivalId = m_session.signUp(test::LocalSession::email("bia"));
        QVERIFY(!m_rivalId.isEmpty());
        QVERIFY(!m_session.signUp(test::LocalSession::email("ana")).isEmpty());
        m_log = std::make_unique<test::RequestLog>(m_session.backend());
    }
    void cleanup()
    {
        // The log was built on the running backend, so it goes before the session stops.
        m_log.reset();
        (void)test::callControl(m_session.backend().baseUrl(), "DELETE", QStringLiteral("/__test/latency"));
        SimulationService::instance().clearCatalogueCaches();
        OlympiadsService::instance().resetForTests();
        m_session.stop();
    }

    void modeRules_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("soloWish");
        QTest::addColumn<qint64>("countBefore");
        QTest::addColumn<QList<int>>("modes");
        QTest::addColumn<int>("mode");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<qint64>("members");
        QTest::addColumn<bool>("progressive");
        QTest::addColumn<bool>("solo");
        const int olympiad = int(SimulationType::olympiad);
        const int enem = int(SimulationType::enem);
        // Lightning cuts 30 questions to its limit of 10, sets 900 s and turns progressive on.
        QTest::newRow("lightning from 30 questions") << olympiad << false << qint64(30) << modeList({Mode::lightning})
                                                     << int(Mode::lightning) << qint64(10) << qint64(900) << qint64(10) << true << false;
        // Too few questions are raised to lightning's minimum of 5, and the time becomes the
        // shorter 600 s.
        QTest::newRow("lightning from 3 questions") << olympiad << false << qint64(3) << modeList({Mode::lightning})
                                                    << int(Mode::lightning) << qint64(5) << qint64(600) << qint64(10) << true << false;
        // A duel needs two members, so the wish to play solo is dropped.
        QTest::newRow("duel clears solo") << olympiad << true << qint64(10) << modeList({Mode::duel}) << int(Mode::duel)
                                          << qint64(10) << qint64(1200) << qint64(2) << false << false;
        // The duel sets its own time and members, but progressive stays on from lightning because
        // the duel does not reset it.
        QTest::newRow("duel after lightning keeps duel presets") << enem << false << qint64(10) << modeList({Mode::lightning, Mode::duel})
                                                                 << int(Mode::duel) << qint64(10) << qint64(1200) << qint64(2) << true << false;
        // Going back to classic does not restore its defaults: the duel's 2 members and 1200 s
        // stay, although a fresh classic form has 10 and 1800 s.
        QTest::newRow("duel back to classic keeps 2") << olympiad << false << qint64(10) << modeList({Mode::duel, Mode::classic})
                                                      << int(Mode::classic) << qint64(10) << qint64(1200) << qint64(2) << false << false;
        // Unlike the duel, official mode accepts solo, so the single member survives the change.
        QTest::newRow("solo classic to official keeps 1") << olympiad << true << qint64(10) << modeList({Mode::official})
                                                          << int(Mode::official) << qint64(10) << qint64(1800) << qint64(1) << false << true;
        // Weekly is not kept as a mode: the form reports classic, with classic's 1800 s and 10
        // members.
        QTest::newRow("weekly is configured as classic") << olympiad << false << qint64(10) << modeList({Mode::weekly})
                                                         << int(Mode::classic) << qint64(10) << qint64(1800) << qint64(10) << false << false;
        // The 19800 s are the ENEM time in classic mode and do not shrink for 10 questions; the
        // olympiad rows have 1800 s instead.
        QTest::newRow("practice is configured as classic") << enem << true << qint64(10) << modeList({Mode::practice})
                                                           << int(Mode::classic) << qint64(10) << qint64(19800) << qint64(1) << false << true;
        // Lightning's 900 s are enough for 10 questions, so classic leaves them alone, and
        // progressive also stays on.
        QTest::newRow("lightning back to classic fits the time") << olympiad << false << qint64(10) << modeList({Mode::lightning, Mode::classic})
                                                                 << int(Mode::classic) << qint64(10) << qint64(900) << qint64(10) << true << false;
    }
    void modeRules()
    {
        QFETCH(int, type);
        QFETCH(bool, soloWish);
        QFETCH(qint64, countBefore);
        QFETCH(QList<int>, modes);
        test::ManualTimers timers;
        SimulationConfigController c(Mode::classic, SimulationType(type), std::nullopt, soloWish, &timers);
        // The count is set before the modes, because each row describes what a mode change does to
        // a count already chosen.
        c.updateQuestionCount(countBefore);
        for (int m : std::as_const(modes))
            c.setMode(Mode(m));
        // QTEST compares with the table column of the given name, which is why the expected
        // columns are not fetched above.
        QTEST(int(c.mode()), "mode");
        QTEST(c.config().questionCount(), "count");
        QTEST(c.config().durationSeconds(), "duration");
        QTEST(c.config().maxMembers(), "members");
        QTEST(c.config().progressive(), "progressive");
        QTEST(c.solo(), "solo");
        QVERIFY(!c.config().exam());
    }

    // The mode given at construction is applied at once; a duel is never solo.
    void constructionAppliesTheMode()
    {
        test::ManualTimers timers;
        SimulationConfigController duel(Mode::duel, SimulationType::enem, std::nullopt, true, &timers);
        QVERIFY(!duel.solo());
        QCOMPARE(duel.config().maxMembers(), 2);
        // The duel's time applies to ENEM too, in place of the 19800 s that classic would give.
        QCOMPARE(duel.config().durationSeconds(), 1200);
        SimulationConfigController solo(Mode::classic, SimulationType::enem, std::nullopt, true, &timers);
        QCOMPARE(solo.config().maxMembers(), 1);
        solo.setSolo(false);
        // Leaving solo goes back to the full 10 members, not to the minimum of a room.
        QCOMPARE(solo.config().maxMembers(), 10);
        duel.setSolo(true);
        // Asking for solo in a duel changes the mode instead of refusing: the duel becomes a
        // classic simulation with one member.
        QCOMPARE(duel.mode(), Mode::classic);
        QCOMPARE(duel.config().maxMembers(), 1);
    }

    void questionCountLimits_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("mode");
        QTest::addColumn<qint64>("asked");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<qint64>("duration");
        // The count is clamped first, 60 to 50, and the time then follows the clamped count: 1800
        // s are too short for 50 questions and become 3600.
        QTest::newRow("olympiad above its limit raises the time") << int(SimulationType::olympiad) << int(Mode::classic) << qint64(60)
                                                                  << qint64(50) << qint64(3600);
        QTest::newRow("enem above its limit") << int(SimulationType::enem) << int(Mode::classic) << qint64(120) << qint64(90)
                                              << qint64(19800);
        // The count never goes below 1, and the default 1800 s are kept.
        QTest::newRow("zero") << int(SimulationType::olympiad) << int(Mode::classic) << qint64(0) << qint64(1) << qint64(1800);
        // The count is raised to 5 but the time stays at 900 s. Entering lightning with 3
        // questions gives 600 s instead, so only the mode change picks the shorter time.
        QTest::newRow("zero in lightning keeps its time") << int(SimulationType::olympiad) << int(Mode::lightning) << qint64(0)
                                                          << qint64(5) << qint64(900);
        QTest::newRow("above lightning's limit") << int(SimulationType::enem) << int(Mode::lightning) << qint64(30) << qint64(10)
                                                 << qint64(900);
        // Changing the count can only lengthen the time. Five questions would fit in less, yet the
        // 1800 s remain.
        QTest::newRow("a long enough time is never shortened") << int(SimulationType::olympiad) << int(Mode::classic) << qint64(5)
                                                               << qint64(5) << qint64(1800);
        // At 31 questions 1800 s no longer suffice, and the time moves to the following preset,
        // 2700 s, not to an exact value in between.
        QTest::newRow("just past a preset takes the next") << int(SimulationType::olympiad) << int(Mode::classic) << qint64(31)
                                                           << qint64(31) << qint64(2700);
    }
    void questionCountLimits()
    {
        QFETCH(int, type);
        QFETCH(int, mode);
        QFETCH(qint64, asked);
        test::ManualTimers timers;
        SimulationConfigController c(Mode(mode), SimulationType(type), std::nullopt, std::nullopt, &timers);
        c.updateQuestionCount(asked);
        QTEST(c.config().questionCount(), "count");
        QTEST(c.config().durationSeconds(), "duration");
        // Checked for every row: raising the time for a larger count must not take it past the
        // limit of the mode.
        QVERIFY(c.config().durationSeconds() <= c.maxDurationSeconds());
    }

    void durations_data()
    {
        // "snapped" is the preset chosen for the asked seconds, and "suggested" depends on the
        // count alone. In the olympiad rows the suggestions agree with 180 s a question rounded up
        // to a preset: 20 questions give 3600, and 50 give 9000, which becomes 10800.
        QTest::addColumn<int>("type");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<qint64>("snapped");
        QTest::addColumn<qint64>("suggested"); // 0: none
        QTest::newRow("7000 s for 20 questions") << int(SimulationType::olympiad) << qint64(20) << qint64(7000) << qint64(7200)
                                                 << qint64(3600);
        // Beyond the end of the list the last olympiad preset, 14400 s, is used.
        QTest::newRow("past the last preset") << int(SimulationType::olympiad) << qint64(10) << qint64(20000) << qint64(14400)
                                              << qint64(1800);
        // The snap respects the minimum for the count: 60 s asked for 50 questions gives 3600 s,
        // the same time that questionCountLimits expects for 50.
        QTest::newRow("below the minimum of the count") << int(SimulationType::olympiad) << qint64(50) << qint64(60) << qint64(3600)
                                                        << qint64(10800);
        QTest::newRow("one question") << int(SimulationType::olympiad) << qint64(1) << qint64(0) << qint64(600) << qint64(600);
        // 16200 s lies past the last olympiad preset, so the list depends on the type. ENEM has no
        // suggestion here, which the table writes as 0.
        QTest::newRow("enem has longer presets") << int(SimulationType::enem) << qint64(90) << qint64(15000) << qint64(16200)
                                                 << qint64(0);
    }
    void durations()
    {
        QFETCH(int, type);
        QFETCH(qint64, count);
        QFETCH(qint64, seconds);
        QFETCH(qint64, suggested);
        test::ManualTimers timers;
        SimulationConfigController c(Mode::classic, SimulationType(type), std::nullopt, std::nullopt, &timers);
        // The count has to be set first, since both the snap and the suggestion are worked out
        // from it.
        c.updateQuestionCount(count);
        QTEST(c.snapDuration(seconds), "snapped");
        QCOMPARE(c.suggestedDurationSeconds().value_or(0), suggested);
    }

    void enemCatalogueAndTitle()
    {
        test::ManualTimers timers;
        SimulationConfigController c(Mode::classic, SimulationType::enem, std::nullopt, true, &timers);
        // Constructing the controller starts the catalogue load by itself; no timer has to be
        // advanced for it.
        QTRY_VERIFY(!c.loadingEnem());
        QVERIFY(c.enemConfig());
        // With no area and no year chosen the available count is the catalogue's total.
        QCOMPARE(c.availableCount(), c.enemConfig()->total);
        QVERIFY(c.availableCount() >= 10);
        QCOMPARE(c.availableCountLabel(), QStringLiteral("%1 questões disponíveis").arg(c.availableCount()));
        QCOMPARE(c.availableYears(), c.enemConfig()->availableYears());
        QVERIFY(c.canCreate());

        // The title is measured after trimming: four characters typed, two counted, and the
        // minimum is three.
        c.updateTitle(QStringLiteral(" ab "));
        QCOMPARE(c.titleError().value_or(""), u"Mínimo 3 caracteres, ou deixa em branco");
        QVERIFY(!c.canCreate());
        // Blanks alone count as no title, which is allowed, so the error goes away and creation is
        // open again.
        c.updateTitle(QStringLiteral("   "));
        QVERIFY(!c.titleError());
        QVERIFY(c.canCreate());
        // One character over the limit of 100.
        c.updateTitle(QString(101, QChar(u'é')));
        QCOMPARE(c.titleError().value_or(""), u"Máximo 100 caracteres");
        c.updateTitle(QStringLiteral("Treino de sábado"));

        // Official: no creation until an exam is chosen; the embedded bank offers its two
        // ENEM model days, the first in 5 h 30 and the second in 5 h, 90 questions each.
        c.setMode(Mode::official);
        // setMode raises the loading flag before it returns, so the form is blocked from the first
        // moment and not only once the request is under way.
        QVERIFY(c.loadingExams());
        QVERIFY(!c.canCreate());
        QTRY_VERIFY(!c.loadingExams());
        QVERIFY(c.exams().has_value());
        QCOMPARE(c.exams()->size(), 2);
        // Having the list is not enough; creation stays closed until selectExam is called.
        QVERIFY(!c.canCreate());
        const OfficialExam second = c.exams()->at(1);
        QCOMPARE(second.day.value_or(0), 2);
        QCOMPARE(second.questionCount, 90);
        QCOMPARE(second.durationSeconds, 18000);
        QCOMPARE(c.exams()->at(0).durationSeconds, 19800);
        c.selectExam(second);
        QVERIFY(c.canCreate());
    }

    void failedLoads()
    {
        test::ManualTimers timers;
        // The failure has to be armed before the controller exists, because its constructor sends
        // the request.
        QVERIFY(failNext(QStringLiteral("get_enem_question_configs"), 500));
        SimulationConfigController enem(Mode::classic, SimulationType::enem, std::nullopt, std::nullopt, &timers);
        QTRY_VERIFY(!enem.loadingEnem());
        // After a failed load there is still a config, an empty one with total 0. The form then
        // shows its "no questions" label and blocks creation, and no separate error is needed.
        QCOMPARE(enem.enemConfig().value().total, 0);
        QCOMPARE(enem.availableCount(), 0);
        QCOMPARE(enem.availableCountLabel(), u"Nenhuma questão com esses filtros");
        QVERIFY(!enem.canCreate());

        // The olympiad list is read from a table path, while failNext builds only rpc paths, so
        // this failure is posted directly.
        const int status = test::callControl(m_session.backend().baseUrl(), "POST", QStringLiteral("/__test/failures"),
                                             Json{{"path", "/rest/v1/olympiads"}, {"count", 1}, {"status", 500}})
                               .status;
        QCOMPARE(status, 204);
        SimulationConfigController olympiads(Mode::classic, SimulationType::olympiad, std::nullopt, std::nullopt, &timers);
        QTRY_VERIFY(!olympiads.loadingOlympiads());
        QCOMPARE(olympiads.olympiadsError().value_or(""), u"Erro ao carregar olimpíadas");
        QVERIFY(olympiads.olympiads().isEmpty());
        // With no olympiad chosen there is nothing to count, so the label is empty instead of
        // saying that no questions were found.
        QCOMPARE(olympiads.availableCountLabel(), QString());
        // The armed failure was for one request, so the retry gets the real list and must also
        // clear the error.
        auto retry = test::runTask(olympiads.retryLoadOlympiads());
        QVERIFY(retry.finished() && !retry.failed());
        QVERIFY(!olympiads.olympiadsError());
        QVERIFY(!olympiads.olympiads().isEmpty());
    }

    // A catalogue with one combination fits the form to it, whatever was asked before.
    void singleComboFitsTheForm()
    {
        test::ManualTimers timers;
        SimulationConfigController c(Mode::classic, SimulationType::olympiad, std::nullopt, std::nullopt, &timers);
        QTRY_VERIFY(!c.loadingOlympiads());
        QVERIFY(!c.olympiads().isEmpty());
        // Any olympiad will do, since the catalogue reply for it is replaced below.
        const Olympiad olympiad = c.olympiads().first();
        c.updateQuestionCount(20);
        // The failure control is used here with status 200 and a body, which makes it hand back a
        // prepared catalogue in place of the real one.
        QVERIFY(failNext(QStringLiteral("get_olympiad_question_configs"), 200,
                         test::simJson(R"({"olympiad_id":"x","total_questions":12,"years":[2019],"levels":[2],"stages":[1],
                                              "combos":[{"year":2019,"level":2,"stage":1,"count":12}]})")));
        auto select = test::runTask(c.selectOlympiad(olympiad));
        QVERIFY(select.finished() && !select.failed());
        QCOMPARE(c.config().olympiadId().value_or(""), olympiad.id);
        QCOMPARE(c.config().level(), 2);
        QCOMPARE(c.config().stage(), 1);
        QCOMPARE(c.config().year().value_or(0), 2019);
        // The 20 questions asked for earlier are cut to the 12 that the only combination holds.
        QCOMPARE(c.config().questionCount(), 12);
        QCOMPARE(c.availableCount(), 12);
        QVERIFY(!c.hasInsufficientQuestions());
        QCOMPARE(c.availableCountLabel(), u"12 questões disponíveis");
        // One listed year is no choice: every year down to 2005 is offered.
        const QList<qint64> years = c.availableYears();
        QCOMPARE(years.first(), qint64(Clock::now().toLocalTime().date().year()));
        QCOMPARE(years.last(), 2005);
    }

    // Taps within 200 ms make one count; a count the user moved on from is dropped even
    // when it comes back last.
    void recountDebouncedAndLatestWins()
    {
        test::ManualTimers timers;
        SimulationConfigController c(Mode::classic, SimulationType::olympiad, std::nullopt, std::nullopt, &timers);
        const Olympiad olympiad = olympiadWithLevels(c);
        QVERIFY2(!olympiad.id.isEmpty(), "the seeded bank has an olympiad with two levels");
        auto select = test::runTask(c.selectOlympiad(olympiad));
        QVERIFY(select.finished() && !select.failed());
        const OlympiadQuestionConfig catalogue = c.questionConfig().value();
        // Right after the selection the count comes from the catalogue itself, with no level,
        // stage or year filter.
        QCOMPARE(c.availableCount(), catalogue.countLocal(0, 0, std::nullopt));
        const qint64 levelA = catalogue.levels.at(0);
        const qint64 levelB = catalogue.levels.at(1);
        // The two levels must differ in size, or a count for the wrong level would pass the checks
        // below.
        QVERIFY(catalogue.countLocal(levelA, 0, std::nullopt) != catalogue.countLocal(levelB, 0, std::nullopt));
        // Counts now go to the backend.
        SimulationService::instance().clearCatalogueCaches();
        m_log->clear();

        // The second change comes 150 ms after the first and restarts the wait. At 199 ms after
        // it, 349 ms in all, nothing has been sent; one more millisecond starts the count. A wait
        // measured from the first change would have fired at 200 ms.
        c.updateLevel(levelB);
        timers.advance(150);
        c.updateLevel(levelA);
        timers.advance(199);
        QVERIFY(!c.counting());
        timers.advance(1);
        QVERIFY(c.counting());
        QCOMPARE(c.availableCountLabel(), u"Verificando...");
        QTRY_VERIFY(!c.counting());
        // One request for two changes: level B was never asked for.
        QCOMPARE(m_log->count(QStringLiteral("count_available_questions")), 1);
        QCOMPARE(c.availableCount(), catalogue.countLocal(levelA, 0, std::nullopt));

        // The first recount is slow, the second quick: the first comes back last.
        QVERIFY(setLatency(600, QStringLiteral("/rest/v1/rpc/count_available_questions")));
        c.updateLevel(levelB);
        timers.advance(200);
        // The request must have reached the backend before the latency is lifted, otherwise the
        // first recount would be quick too and the replies would come back in order.
        QTRY_COMPARE(m_log->count(QStringLiteral("count_available_questions")), 2);
        QVERIFY(setLatency(0, QStringLiteral("/rest/v1/rpc/count_available_questions")));
        c.updateLevel(levelA);
        timers.advance(200);
        // Counting ends with the reply to the latest change, even though the slow reply for level
        // B may still be on its way.
        QTRY_VERIFY(!c.counting());
        QCOMPARE(c.availableCount(), catalogue.countLocal(levelA, 0, std::nullopt));
        // A probe asked after the slow one, as slow: when it is back, so is the slow one.
        QVERIFY(setLatency(600, QStringLiteral("/rest/v1/rpc/count_available_questions")));
        auto probe = test::runTask(SimulationService::instance().countAvailableQuestions(levelB, olympiad.id, 0, std::nullopt));
        QVERIFY(probe.finished());
        // Runs whatever the slow reply has queued, so that a stale count would already have been
        // applied when the checks follow.
        QCoreApplication::processEvents();
        QCOMPARE(c.availableCount(), catalogue.countLocal(levelA, 0, std::nullopt));
        QVERIFY(!c.counting());
    }

    // The catalogue of an olympiad the user already left is not shown when it comes late.
    void lateCatalogueOfAnOlympiadLeft()
    {
        test::ManualTimers timers;
        SimulationConfigController c(Mode::classic, SimulationType::olympiad, std::nullopt, std::nullopt, &timers);
        // Both the list and the per-olympiad totals are needed, as questionsIn reads the totals.
        QTRY_VERIFY(!c.loadingOlympiads() && !c.questionCounts().isEmpty());
        std::optional<Olympiad> first;
        std::optional<Olympiad> second;
        // Looks for two olympiads with questions and with different totals, so that the total
        // shown tells which catalogue is on the form.
        for (const Olympiad &o : c.olympiads()) {
            if (c.questionsIn(o.id).value_or(0) == 0)
                continue;
            if (!first)
                first = o;
            else if (c.questionsIn(o.id) != c.questionsIn(first->id)) {
                second = o;
                break;
            }
        }
        QVERIFY2(first && second, "the seeded bank has two olympiads of different sizes");
        const QString path = QStringLiteral("/rest/v1/rpc/get_olympiad_question_configs");
        QVERIFY(setLatency(600, path));
        // startTask leaves the selection in flight, while runTask below waits for the second one
        // to finish. That is how the two come to overlap.
        auto slow = test::startTask(c.selectOlympiad(*first));
        // The latency may be lifted only once the slow request has arrived; lifted earlier, it
        // would no longer be the late one.
        QTRY_COMPARE(m_log->count(QStringLiteral("get_olympiad_question_configs")), 1);
        QVERIFY(setLatency(0, path));
        auto quick = test::runTask(c.selectOlympiad(*second));
        QVERIFY(quick.finished() && !quick.failed());
        QCOMPARE(c.questionConfig().value().totalQuestions, c.questionsIn(second->id).value());
        // Waits until the late catalogue has been dealt with; the checks repeated below would
        // prove nothing before that.
        QTRY_VERIFY(slow.finished());
        QVERIFY(!slow.failed());
        QCOMPARE(c.config().olympiadId().value_or(""), second->id);
        QCOMPARE(c.questionConfig().value().totalQuestions, c.questionsIn(second->id).value());
        QCOMPARE(c.availableCount(), c.questionsIn(second->id).value());
        // The late reply must not leave the loading flag raised either.
        QVERIFY(!c.loadingConfig());
    }

    void createRoom_data()
    {
        QTest::addColumn<bool>("solo");
        QTest::addColumn<int>("invitations");
        QTest::newRow("a room invites the rival") << false << 1;
        // The rival's id is passed in both rows, so the solo flag alone decides whether the
        // invitation is sent.
        QTest::newRow("a solo simulation invites nobody") << true << 0;
    }
    void createRoom()
    {
        QFETCH(bool, solo);
        test::ManualTimers timers;
        SimulationConfigController c(Mode::classic, SimulationType::enem, m_rivalId, solo, &timers);
        QTRY_VERIFY(!c.loadingEnem());
        // Drops the requests made while the form loaded, leaving only those of the creation.
        m_log->clear();
        auto create = test::startTask(c.createRoom());
        // createRoom marks the form as creating before its first wait, which closes canCreate and
        // so keeps a second tap from making another room.
        QVERIFY(c.creating());
        QVERIFY(!c.canCreate());
        QTRY_VERIFY(create.finished());
        QVERIFY(!create.failed());
        QVERIFY(!c.creating());
        // On failure the message printed is the controller's own error, which tells why no room
        // was made.
        QVERIFY2(c.created(), qPrintable(c.createError().value_or("")));
        QVERIFY(!c.created()->roomId.isEmpty());
        QTEST(m_log->count(QStringLiteral("invite_to_room")), "invitations");
    }

    // The seeded model exam end to end: the OBMEP phase is whole and makes a room of its
    // size and official time.
    void officialExamCreation_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("exam");       // its place in the list
        QTest::addColumn<int>("exams");      // how many the list holds
        QTest::addColumn<qint64>("questions");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("error");
        // 9000 s are two and a half hours, and the empty error means that a room is expected.
        QTest::newRow("OBMEP model, level 3, first phase") << int(SimulationType::olympiad) << 0 << 1 << qint64(20) << 9000 << QString();
    }
    void officialExamCreation()
    {
        QFETCH(int, type);
        QFETCH(int, exam);
        QFETCH(int, exams);
        QFETCH(qint64, questions);
        QFETCH(int, seconds);
        QFETCH(QString, error);
        test::ManualTimers timers;
        SimulationConfigController c(Mode::official, SimulationType(type), std::nullopt, true, &timers);
        // Olympiad exams belong to one olympiad, so it is selected before the exam list is
        // awaited.
        if (SimulationType(type) == SimulationType::olympiad) {
            QTRY_VERIFY(!c.loadingOlympiads());
            const auto obmep = std::find_if(c.olympiads().begin(), c.olympiads().end(), [](const Olympiad &o) { return o.slug == u"obmep"; });
            QVERIFY(obmep != c.olympiads().end());
            auto select = test::runTask(c.selectOlympiad(*obmep));
            QVERIFY(select.finished() && !select.failed());
        }
        QTRY_VERIFY(c.exams() && !c.loadingExams());
        QCOMPARE(c.exams()->size(), exams);
        // Choosing the exam replaces both the question count and the time of the form, without
        // snapping them by hand.
        c.selectExam(c.exams()->at(exam));
        QCOMPARE(c.config().questionCount(), questions);
        QCOMPARE(c.config().durationSeconds(), seconds);
        QVERIFY(c.canCreate());
        auto create = test::runTask(c.createRoom());
        QVERIFY(create.finished() && !create.failed());
        QCOMPARE(c.createError().value_or(QString()), error);
        // Either a room or an error, never both: a row with an error text expects no room and
        // stops below.
        QCOMPARE(c.created().has_value(), error.isEmpty());
        if (!c.created())
            return;
        auto &service = SimulationService::instance();
        // The room is started before its questions are asked for.
        auto started = test::runTask(service.startRoom(c.created()->roomId));
        QVERIFY(started.finished() && started.value().isSuccess());
        auto got = test::runTask(service.getRoomQuestions(c.created()->roomId));
        QVERIFY(got.finished() && got.value().data);
        // The number of questions actually drawn has to equal the exam's, which shows that the
        // exam was not cut short.
        QCOMPARE(qint64(got.value().data->questions.size()), questions);
    }

    // A refusal keeps the form as it was; the error is cleared once and only once.
    void refusedCreation()
    {
        test::ManualTimers timers;
        SimulationConfigController c(Mode::classic, SimulationType::enem, std::nullopt, true, &timers);
        QTRY_VERIFY(!c.loadingEnem());
        const EnemQuestionConfig catalogue = c.enemConfig().value();
        // min_element on an empty list returns the end iterator, which must not be dereferenced
        // below.
        QVERIFY(!catalogue.combos.isEmpty());
        const EnemCombo smallest = *std::min_element(catalogue.combos.begin(), catalogue.combos.end(),
                                                     [](const EnemCombo &a, const EnemCombo &b) { return a.count < b.count; });
        QVERIFY(smallest.count < 90);
        c.toggleDiscipline(smallest.discipline);
        c.updateYear(smallest.year);
        // The area and year changes share one debounce, and the count can be read at once
        // afterwards: with the catalogue still cached, no reply from the backend has to be
        // awaited.
        timers.advance(200);
        QCOMPARE(c.availableCount(), catalogue.countLocal({smallest.discipline}, smallest.year));
        // The count is not cut to what is available. The form only warns, and the refusal is left
        // to the backend.
        c.updateQuestionCount(90);
        QVERIFY(c.hasInsufficientQuestions());
        QCOMPARE(c.availableCountLabel(), QStringLiteral("%1 disponíveis (menos que o solicitado)").arg(c.availableCount()));
        // A copy taken before the attempt, so that any field the refusal altered would show in the
        // comparison.
        const SimulationRoomConfig before = c.config();

        auto create = test::runTask(c.createRoom());
        QVERIFY(create.finished() && !create.failed());
        // The backend's error code is passed on as it is, not turned into a text for the user.
        QCOMPARE(c.createError().value_or(""), u"no_questions_found");
        QVERIFY(!c.created());
        QVERIFY(c.config() == before);
        QVERIFY(!c.creating());

        // The spy is attached after the refusal, so it counts only the signals from clearing. The
        // second clear finds no error and must stay silent.
        QSignalSpy spy(&c, &SimulationConfigController::changed);
        c.clearCreateError();
        QCOMPARE(spy.count(), 1);
        QVERIFY(!c.createError());
        c.clearCreateError();
        QCOMPARE(spy.count(), 1);
    }

    // The language goes with "linguagens"; the day presets set areas, size and time.
    void enemAreasAndPresets()
    {
        test::ManualTimers timers;
        SimulationConfigController c(Mode::classic, SimulationType::enem, std::nullopt, std::nullopt, &timers);
        // The presets need no catalogue, so the test does not wait for the load to finish.
        c.applyEnemDay1Preset();
        c.updateLanguage(QStringLiteral("ingles"));
        QCOMPARE(c.config().disciplines(), QStringList({"ciencias-humanas", "linguagens"}));
        QCOMPARE(c.config().questionCount(), 90);
        // Adding a third area leaves the language alone; only removing "linguagens" below drops
        // it.
        c.toggleDiscipline(QStringLiteral("matematica"));
        QCOMPARE(c.config().language().value_or(""), u"ingles");
        c.toggleDiscipline(QStringLiteral("linguagens"));
        // The remaining areas keep the order in which they were added.
        QCOMPARE(c.config().disciplines(), QStringList({"ciencias-humanas", "matematica"}));
        QVERIFY(!c.config().language());
        c.applyEnemDay2Preset();
        // The second preset replaces the chosen areas and does not add to them.
        QCOMPARE(c.config().disciplines(), QStringList({"ciencias-natureza", "matematica"}));
        c.updateQuestionCount(20);
        // No area chosen means all of them. Unlike the day presets, this one keeps the count of
        // 20, while the time is the full 19800 s.
        c.applyEnemAllPreset();
        QVERIFY(c.config().disciplines().isEmpty());
        QCOMPARE(c.config().questionCount(), 20);
        QCOMPARE(c.config().durationSeconds(), 19800);
        c.updateMaxMembers(40);
        QCOMPARE(c.config().maxMembers(), 10);
        // A room with one member would be a solo simulation, which has its own switch, so the
        // lower limit here is 2.
        c.updateMaxMembers(1);
        QCOMPARE(c.config().maxMembers(), 2);
        // Six changes, one recount, after dispose nothing is told.
        QCOMPARE(timers.pendingCount(), 1);
        QSignalSpy spy(&c, &SimulationConfigController::changed);
        // Disposing cancels the recount that is still waiting, so it cannot fire on a form that
        // has been closed.
        c.dispose();
        QCOMPARE(timers.pendingCount(), 0);
        // bound() gives a callable that can outlast the form's use. Called after dispose it still
        // changes the config, but no changed signal is sent.
        auto bound = c.bound<&SimulationConfigController::updateShuffle>();
        bound(false);
        QVERIFY(!c.config().shuffleAlternatives());
        QCOMPARE(spy.count(), 0);
    }

private:
    // Finds the first olympiad whose first two levels differ in size, the first of them not being
    // empty. It waits up to 10 s for the list and returns an Olympiad without an id when there is
    // none, so callers must check the id.
    Olympiad olympiadWithLevels(SimulationConfigController &c)
    {
        if (!kelvra::test::waitUntil([&] { return !c.loadingOlympiads(); }, 10000))
            return {};
        for (const Olympiad &o : c.olympiads()) {
            auto config = test::runTask(SimulationService::instance().getOlympiadQuestionConfigs(o.id));
            // A catalogue that cannot be read only rules out its own olympiad; the search goes on.
            if (!config.finished() || config.failed())
                continue;
            const OlympiadQuestionConfig &q = config.value();
            if (q.levels.size() >= 2 && q.countLocal(q.levels[0], 0, std::nullopt) != q.countLocal(q.levels[1], 0, std::nullopt)
                && q.countLocal(q.levels[0], 0, std::nullopt) > 0)
                return o;
        }
        return {};
    }
    // Arms a single reply for the next call of the procedure: a failure, or with status 200 a
    // prepared body. The result says whether the backend accepted the order, not whether it has
    // been used.
    bool failNext(const QString &procedure, int status, Json body = Json::object())
    {
        Json failure{{"path", QString(QStringLiteral("/rest/v1/rpc/") + procedure)}, {"count", 1}, {"status", status},
                     {"body", std::move(body)}};
        return test::callControl(m_session.backend().baseUrl(), "POST", QStringLiteral("/__test/failures"), failure).status == 204;
    }
    // The latency stays on the path until it is set again, so a test has to set 0 to make later
    // calls quick; cleanup removes whatever is left.
    bool setLatency(int ms, const QString &path)
    {
        return test::callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/latency"), Json{{"ms", ms}, {"path", path}})
                   .status
            == 204;
    }

    // Declared before m_log, so the log, which refers to the session's backend, is also destroyed
    // first if a test object goes away without cleanup.
    test::LocalSession m_session;
    std::unique_ptr<test::RequestLog> m_log;
    QString m_rivalId;
};

KELVRA_TEST_CLASS(TestSimulationConfigController)
#include "tst_simulation_config_controller.moc"
