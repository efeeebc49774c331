// The practice hub's snapshot rules as tables on a fixed Brasília day (the when-labels,
// urgency, which events are listed and in what order, the tools by seal and AI flag),
// and the controller over a calendar the test answers by hand and a local backend for
// the age bracket and the guardian status: failures on the first and a later load, the
// AI tool following the guardian at once, nothing after dispose.

#include "core/app/bank_claims.h"
#include "core/services/maintenance_service.h"
#include "core/user/age/age_notifier.h"
#include "core/user/guardian/guardian_status_service.h"
#include "features/pages/practice/practice_controller.h"
#include "core/models/practice_snapshot.h"
#include "platform/async/clock.h"
#include "practice_fixture.h"
#include "support/coro_test.h"
#include "support/local_session.h"
#include "support/multi_test.h"

#include <QSignalSpy>
#include <QTest>

using namespace kelvra;
using namespace kelvra::test;

// Pins down what the practice hub shows, in two layers. The table tests call the free practice
// functions directly, passing in the day, the maintenance lookup and the AI flag. The controller
// tests fix the clock, start the local session and build a PracticeController on a PracticeGate,
// which leaves a calendar load waiting until the test answers or fails it; they then read the
// snapshot and count changed signals. Age bracket and guardian status live in process-wide
// singletons, so tests rely on the cleanup between them.
class TestPracticeSnapshot : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void whenAndUrgency_data();
    void whenAndUrgency();
    void upcomingKeepsTheSixNearest();
    void toolsBySealAndAi_data();
    void toolsBySealAndAi();
    void quickStartsAreFixed();
    void writtenBankSaysWhatItIs();
    void eventLinesCarryTheOlympiad();

    void controllerFailuresKeepTheList();
    void aiToolFollowsBracketAndGuardian();
    void nothingAfterDispose();

    void cleanup();

private:
    test::LocalSession m_session;
    // Held by the fixture, not the test body, so the fixed time outlasts a test's local controller
    // and is still released when a check returns early.
    std::unique_ptr<ScopedFixedClock> m_clock;
};

// Qt Test runs this after each test and each data row, even when a QCOMPARE returned early.
// Without the two singleton resets, a bracket or guardian status set by one test would reach the
// next test's controller. stop() is also called after the table tests, which never start the
// session.
void TestPracticeSnapshot::cleanup()
{
    AgeNotifier::instance().reset();
    GuardianStatusService::instance().clear();
    m_session.stop();
    m_clock.reset();
}

// startIn and endIn are day offsets from the fixed today. While the start is ahead the label
// counts to it; from the start day on it counts to the end, so 0 and 3 read "termina em 3 dias".
// The rows put the edge of urgency between 3 and 4 days.
void TestPracticeSnapshot::whenAndUrgency_data()
{
    QTest::addColumn<int>("startIn");
    QTest::addColumn<int>("endIn");
    QTest::addColumn<QString>("when");
    QTest::addColumn<bool>("urgent");
    QTest::newRow("starts tomorrow") << 1 << 20 << "começa amanhã" << true;
    QTest::newRow("starts in 3 days: urgent") << 3 << 20 << "começa em 3 dias" << true;
    QTest::newRow("starts in 4 days: not urgent") << 4 << 20 << "começa em 4 dias" << false;
    QTest::newRow("last day") << -5 << 0 << "termina hoje" << true;
    QTest::newRow("ends tomorrow") << -5 << 1 << "termina amanhã" << true;
    QTest::newRow("ends in 10 days") << -5 << 10 << "termina em 10 dias" << false;
    QTest::newRow("starts today, ends in 3") << 0 << 3 << "termina em 3 dias" << true;
}

void TestPracticeSnapshot::whenAndUrgency()
{
    QFETCH(int, startIn);
    QFETCH(int, endIn);
    QFETCH(QString, when);
    QFETCH(bool, urgent);
    const QDate today = practiceToday();
    const CalendarEvent e = practiceEvent(QStringLiteral("e"), today.addDays(startIn), today.addDays(endIn));
    QCOMPARE(practiceWhen(e, today), when);
    QCOMPARE(practiceUrgent(e, today), urgent);
}

void TestPracticeSnapshot::upcomingKeepsTheSixNearest()
{
    const QDate t = practiceToday();
    // Listed out of order, so the result shows the sort. "staff" and "teachers" start in 2 days
    // and would land among the first six; their titles keep them out. "ended-yesterday" is dropped
    // for its end on day -1, while an end on day 0 still counts.
    QList<CalendarEvent> events{
        practiceEvent("ended-yesterday", t.addDays(-9), t.addDays(-1)),
        practiceEvent("staff", t.addDays(2), t.addDays(3), QStringLiteral("Cadastro de escolas")),
        practiceEvent("teachers", t.addDays(2), t.addDays(3), QStringLiteral("Treinamento de Professores")),
        practiceEvent("running-long", t.addDays(-30), t.addDays(60)),
        practiceEvent("in-5", t.addDays(5), t.addDays(6)),
        practiceEvent("in-2", t.addDays(2), t.addDays(2)),
        practiceEvent("running-ends-3", t.addDays(-1), t.addDays(3)),
        practiceEvent("in-9", t.addDays(9), t.addDays(9)),
        practiceEvent("in-7", t.addDays(7), t.addDays(8)),
        practiceEvent("in-40", t.addDays(40), t.addDays(41)),
        practiceEvent("in-30", t.addDays(30), t.addDays(31)),
        practiceEvent("ends-today", t.addDays(-2), t),
    };
    // The nine deadlines are 0, 2, 3, 5, 7, 9, 30, 40 and 60 days, so the cut after six drops
    // "in-30", "in-40" and "running-long".
    QStringList ids;
    for (const CalendarEvent &e : practiceUpcoming(events, t))
        ids << e.id();
    // Nine qualify; by deadline (the start while ahead, else the end), the first six.
    QCOMPARE(ids, (QStringList{"ends-today", "in-2", "running-ends-3", "in-5", "in-7", "in-9"}));
    // A running event with a distant end sorts after a future one that starts sooner.
    const QList<CalendarEvent> two = practiceUpcoming({practiceEvent("running-long", t.addDays(-30), t.addDays(60)),
                                                       practiceEvent("in-40", t.addDays(40), t.addDays(41))},
                                                      t);
    // The deadlines here are 60 and 40 days; a sort by start alone would put "running-long" first,
    // at day -30.
    QCOMPARE(two.at(0).id(), QStringLiteral("in-40"));
}

// down carries the enum values as ints, and the test casts to int again for the lookup. expected
// lists the tools in order, with ":S" after a sealed one. A false AI flag removes that tool
// instead of sealing it, so those rows name five tools.
void TestPracticeSnapshot::toolsBySealAndAi_data()
{
    QTest::addColumn<QList<int>>("down");
    QTest::addColumn<bool>("ai");
    QTest::addColumn<QString>("expected"); // id:seal per tool
    QTest::newRow("nothing down, AI open") << QList<int>{} << true << "questions enem simulations study-cycle timer ai";
    QTest::newRow("questions down seal the bank and ENEM")
        << QList<int>{int(MaintenanceFeature::questions)} << false << "questions:S enem:S simulations study-cycle timer";
    // The timer is down in the same row, so the missing seal on "ai" can't come from a lookup that
    // was ignored altogether.
    QTest::newRow("AI down never seals the AI tool")
        << QList<int>{int(MaintenanceFeature::ai), int(MaintenanceFeature::timer)} << true
        << "questions enem simulations study-cycle timer:S ai";
    QTest::newRow("cycle and mock exams") << QList<int>{int(MaintenanceFeature::studyCycle), int(MaintenanceFeature::simulations)}
                                          << false << "questions enem simulations:S study-cycle:S timer";
}

void TestPracticeSnapshot::toolsBySealAndAi()
{
    QFETCH(QList<int>, down);
    QFETCH(bool, ai);
    QFETCH(QString, expected);
    PracticeStatLines lines{QStringLiteral("3 resolvidas"), std::nullopt, QStringLiteral("Monte seu primeiro ciclo"), std::nullopt};
    const QList<PracticeTool> tools =
        practiceTools(lines, [&down](MaintenanceFeature f) { return down.contains(int(f)); }, ai);
    QStringList got;
    for (const PracticeTool &t : tools)
        got << t.id + (t.seal ? QStringLiteral(":S") : QString());
    QCOMPARE(got.join(QLatin1Char(' ')), expected);
    for (const PracticeTool &t : tools)
        if (t.seal)
            QCOMPARE(*t.seal, QStringLiteral("em manutenção"));
    QCOMPARE(tools.at(0).statLine, std::optional<QString>(QStringLiteral("3 resolvidas")));
    QCOMPARE(tools.at(1).statLine, std::nullopt); // ENEM has no line
    QCOMPARE(tools.at(3).statLine, std::optional<QString>(QStringLiteral("Monte seu primeiro ciclo")));
    QCOMPARE(tools.at(4).statLine, std::nullopt);
    // Six routes stand against five tools when AI is closed: the loop runs over the tools, and
    // since "ai" comes last the indexes still match.
    const QStringList routes{"/questions", "/enem", "/simulations", "/ciclo-de-estudos", "/timer", "/ai-chat"};
    for (int i = 0; i < tools.size(); ++i)
        QCOMPARE(tools.at(i).route, routes.at(i));
}

void TestPracticeSnapshot::quickStartsAreFixed()
{
    const auto &q = practiceQuickStarts();
    QCOMPARE(q.size(), 4);
    QStringList routes;
    for (const auto &e : q)
        routes << e.title + QLatin1Char('=') + e.route;
    // These titles hold while the bank is not marked as written; with the mark set, as in the next
    // test, the second entry gets another title but keeps its route.
    QCOMPARE(routes, (QStringList{"Relâmpago=/simulations/config?solo=true&mode=lightning",
                                  "Prova oficial=/simulations/config?solo=true&mode=official",
                                  "Duelo=/simulations/config?mode=duel",
                                  "Simulado ENEM=/simulations/config?solo=true&type=enem"}));
}

// The embedded backend's bank is written for Kelvra: no line claims real exams.
void TestPracticeSnapshot::writtenBankSaysWhatItIs()
{
    const ScopedBankClaims written(true);
    QCOMPARE(practiceQuickStarts().at(1).title, QStringLiteral("Prova modelo"));
    QCOMPARE(practiceQuickStarts().at(1).route, QStringLiteral("/simulations/config?solo=true&mode=official"));
    // The maintenance lookup is passed empty, so practiceTools must cope with having nothing to
    // call.
    const QList<PracticeTool> tools = practiceTools(PracticeStatLines{}, {}, true);
    QCOMPARE(tools.at(0).description, QStringLiteral("Questões inéditas no estilo da OBMEP, OBA, OBI e mais."));
    QCOMPARE(tools.at(1).description, QStringLiteral("Questões no estilo do ENEM por área, com resolução."));
}

void TestPracticeSnapshot::eventLinesCarryTheOlympiad()
{
    const QDate t = practiceToday();
    const TodayEvent with = practiceEventLine(practiceEvent("a", t.addDays(1), t.addDays(2), QStringLiteral("Prova"), "oba", "OBA"), t);
    QCOMPARE(with.olympiadLabel, QStringLiteral("OBA"));
    QCOMPARE(with.olympiadSlug, std::optional<QString>(QStringLiteral("oba")));
    QCOMPARE(with.title, QStringLiteral("Prova"));
    // With no slug the label is an empty string but olympiadSlug is nullopt, so presence is tested
    // on the optional and not on its text.
    const TodayEvent without = practiceEventLine(practiceEvent("b", t.addDays(1), t.addDays(2), QStringLiteral("Feriado"), QString()), t);
    QCOMPARE(without.olympiadLabel, QString());
    QCOMPARE(without.olympiadSlug, std::nullopt);
}

void TestPracticeSnapshot::controllerFailuresKeepTheList()
{
    m_clock = std::make_unique<ScopedFixedClock>(practiceNow());
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    PracticeGate gate;
    // The constructor starts the first load itself: the gate has been asked once before the event
    // loop turns. The gate is declared first and so outlives the controller that uses its loader.
    PracticeController ctrl(gate.loader(), nullptr);
    QSignalSpy changed(&ctrl, &PracticeController::changed);
    QCOMPARE(gate.asked, 1);
    gate.fail();
    QTRY_VERIFY(changed.count() >= 1); // a failure still notifies
    QVERIFY(ctrl.snapshot().events.isEmpty());

    const QDate t = practiceToday();
    auto revalidated = ctrl.revalidate();
    // Checked without waiting, so revalidate() must reach the loader before it returns.
    QCOMPARE(gate.asked, 2);
    gate.answer({practiceEvent("a", t.addDays(1), t.addDays(2)), practiceEvent("b", t.addDays(5), t.addDays(6))});
    QTRY_COMPARE(ctrl.snapshot().events.size(), 2);
    QCOMPARE(ctrl.snapshot().events.at(0).whenLabel, QStringLiteral("começa amanhã"));

    // Earlier loads already raised signals, so the failed third load is judged by the increase
    // over this count.
    const int before = int(changed.count());
    auto again = ctrl.revalidate();
    gate.fail();
    QTRY_VERIFY(changed.count() > before);
    QCOMPARE(ctrl.snapshot().events.size(), 2); // a later failure keeps what was shown
}

void TestPracticeSnapshot::aiToolFollowsBracketAndGuardian()
{
    m_clock = std::make_unique<ScopedFixedClock>(practiceNow());
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    QVERIFY(!m_session.signUp(LocalSession::email("pratica")).isEmpty());
    PracticeGate gate;
    PracticeController ctrl(gate.loader(), nullptr);
    QSignalSpy changed(&ctrl, &PracticeController::changed);

    // The checks after each update don't wait, so the controller has to rebuild its snapshot
    // inside the update call.
    AgeNotifier::instance().update(AgeBracket::under14);
    QCOMPARE(ctrl.snapshot().tools.size(), 5);
    QVERIFY(!ctrl.snapshot().aiAllowed);
    const int beforeAge = int(changed.count());
    AgeNotifier::instance().update(AgeBracket::age16to17);
    QVERIFY(changed.count() > beforeAge); // the bracket re-notifies the hub
    QCOMPARE(ctrl.snapshot().tools.size(), 6);
    QCOMPARE(ctrl.snapshot().tools.last().id, QStringLiteral("ai"));
    QVERIFY(ctrl.snapshot().aiAllowed);

    // The guardian turns AI off: the next snapshot follows at once.
    const Json status{{"required", true},
                      {"link", Json{{"guardian_name", "Ana"}, {"since", "2026-03-01T12:00:00Z"}}},
                      {"controls", Json{{"supervised", true}, {"ai", false}}}};
    // Despite its name, this control is used here to plant a good reply: status 200 with the body
    // above, for one call. It must be set before refresh(true), which reads it.
    QCOMPARE(m_session.control(QStringLiteral("failures"),
                               Json{{"path", "/rest/v1/rpc/me_guardian_status"}, {"count", 1}, {"status", 200}, {"body", status}},
                               "POST"),
             204);
    const int beforeGuardian = int(changed.count());
    KELVRA_AWAIT(read, GuardianStatusService::instance().refresh(true));
    QVERIFY(read.value().has_value());
    QVERIFY(changed.count() > beforeGuardian);
    // The bracket is still age16to17, which gave six tools a moment ago, so the drop to five comes
    // from the guardian's setting alone.
    QCOMPARE(ctrl.snapshot().tools.size(), 5);
    QVERIFY(!ctrl.snapshot().aiAllowed);
    // The load begun by the constructor has been waiting all this time, which shows that the tools
    // don't depend on the calendar's answer.
    gate.answer({});
}

void TestPracticeSnapshot::nothingAfterDispose()
{
    m_clock = std::make_unique<ScopedFixedClock>(practiceNow());
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    PracticeGate gate;
    auto *ctrl = new PracticeController(gate.loader(), nullptr);
    QSignalSpy changed(ctrl, &PracticeController::changed);
    // Disposed while its first load is still waiting. The object stays allocated so its snapshot
    // can be read after the late answer, and is deleted at the end.
    ctrl->dispose();
    AgeNotifier::instance().update(AgeBracket::adult);
    gate.answer({practiceEvent("late", practiceToday().addDays(1), practiceToday().addDays(2))});
    // Gives queued work a turn; without it a late signal could arrive after the count was checked.
    QCoreApplication::processEvents();
    QCOMPARE(changed.count(), 0);
    QVERIFY(ctrl->snapshot().events.isEmpty());
    // Deleted while a load waits: the load's end touches nothing.
    auto *gone = new PracticeController(gate.loader(), nullptr);
    // No dispose() comes first, so the destructor alone must detach the waiting load before the
    // gate answers it.
    delete gone;
    gate.answer({});
    QCoreApplication::processEvents();
    delete ctrl;
}

#include "tst_practice_snapshot.moc"
KELVRA_TEST_CLASS(TestPracticeSnapshot)
