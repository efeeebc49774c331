// The daily usage limit as scenarios against the local backend on a fixed clock: each
// row links a student with a limit and a count the backend already holds, then plays
// steps (time passing with the 30 s tick, leaving and returning to the foreground,
// failed pings, the guardian's changes, a Brasília midnight) and compares the pings sent
// with the tracker's state at the end.

#include "core/user/guardian/guardian_status_service.h"
#include "core/user/guardian/usage_tracker.h"
#include "platform/async/clock.h"
#include "support/multi_test.h"
#include "user_test_support.h"

#include <QTest>

using namespace kelvra;
using namespace std::chrono_literals;
using kelvra::test::runTask;

namespace {
constexpr char kPing[] = "me_usage_ping";

UsageTracker &tracker()
{
    return UsageTracker::instance();
}

QDateTime usageTestUtc(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toUTC();
}
} // namespace

class TestUsageTracker : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void lifecycleStates_data();
    void lifecycleStates();
    void scenario_data();
    void scenario();
    void pingRefusedOutsideItsRangeAndCappedByTheClock();

private:
    bool startLinked(const QDateTime &at, int usedSeconds, int limitMinutes);
    bool setLink(const Json &limit);
    void play(const QString &step);
    QString pingLog();

    std::unique_ptr<ScopedFixedClock> m_clock;
    test::UserWorld m_world;
    QString m_uid;
};

void TestUsageTracker::cleanup()
{
    m_world.stop();
    m_clock.reset();
    m_uid.clear();
}

void TestUsageTracker::lifecycleStates_data()
{
    QTest::addColumn<Qt::ApplicationState>("qt");
    QTest::addColumn<AppLifecycleState>("state");
    QTest::newRow("active") << Qt::ApplicationActive << AppLifecycleState::resumed;
    QTest::newRow("inactive: any focus loss") << Qt::ApplicationInactive << AppLifecycleState::inactive;
    QTest::newRow("hidden") << Qt::ApplicationHidden << AppLifecycleState::hidden;
    QTest::newRow("suspended") << Qt::ApplicationSuspended << AppLifecycleState::paused;
}

void TestUsageTracker::lifecycleStates()
{
    QFETCH(Qt::ApplicationState, qt);
    QFETCH(AppLifecycleState, state);
    QCOMPARE(lifecycleStateFor(qt), std::optional<AppLifecycleState>(state));
}

bool TestUsageTracker::setLink(const Json &limit)
{
    return m_world.session().control(QStringLiteral("guardian_link"),
                                     Json{{"user_id", m_uid}, {"guardian_name", "Marta"}, {"daily_limit_minutes", limit}})
        == 204;
}

bool TestUsageTracker::startLinked(const QDateTime &at, int usedSeconds, int limitMinutes)
{
    m_clock = std::make_unique<ScopedFixedClock>(at);
    if (!m_world.start())
        return false;
    m_uid = m_world.signUp("relogio");
    // The session guard's preparation ends with a status read; linking after it keeps
    // that read from answering for the link.
    if (m_uid.isEmpty() || !kelvra::test::waitUntil([] { return GuardianStatusService::instance().status().has_value(); }, 10000)
        || !setLink(limitMinutes < 0 ? Json(nullptr) : Json(limitMinutes))
        || m_world.session().control(QStringLiteral("usage_today"), Json{{"user_id", m_uid}, {"seconds", usedSeconds}}) != 204)
        return false;
    // The status notification reaches the tracker through the session guard.
    auto read = runTask(GuardianStatusService::instance().refresh(true));
    m_world.log().clear();
    return read.finished() && tracker().isTracking();
}

// The pings sent, in order: seconds, "!" when the ping failed.
QString TestUsageTracker::pingLog()
{
    QStringList out;
    for (const auto &e : m_world.log().to(QString::fromLatin1(kPing)))
        out << QString::number(readInt(parseJson(e.body).value_or(Json::object()), "p_seconds"))
                   + (e.status == 200 ? QString() : QStringLiteral("!"));
    return out.join(QLatin1Char(','));
}

// "+N" (time passes; wait for the tick), "+N*k" (k such steps), "~N" (time passes, no
// wait: the next step happens first), "pause", "inactive", "hidden", "resume", "fail"
// (the next ping fails), "=blocked", "=open", "=stopped", "unlink" (the guardian unlinks
// and the status is read), "drop" (the link ends, unannounced), "limit:N" (a new limit,
// read).
void TestUsageTracker::play(const QString &step)
{
    const auto settle = [] { QTRY_COMPARE(tracker().pingsInFlight(), 0); };
    if (step.startsWith(QLatin1Char('+'))) {
        const QStringList parts = step.mid(1).split(QLatin1Char('*'));
        const int times = parts.size() > 1 ? parts.at(1).toInt() : 1;
        for (int i = 0; i < times; ++i) {
            const int ticks = tracker().ticks();
            Clock::advance(std::chrono::seconds(parts.at(0).toInt()));
            QTRY_VERIFY(tracker().ticks() > ticks);
            settle();
        }
    } else if (step.startsWith(QLatin1Char('~'))) {
        Clock::advance(std::chrono::seconds(step.mid(1).toInt()));
    } else if (step == QLatin1String("pause") || step == QLatin1String("inactive") || step == QLatin1String("hidden")) {
        tracker().didChangeAppLifecycleState(step == QLatin1String("pause")      ? AppLifecycleState::paused
                                             : step == QLatin1String("inactive") ? AppLifecycleState::inactive
                                                                                 : AppLifecycleState::hidden);
        settle();
    } else if (step == QLatin1String("resume")) {
        tracker().didChangeAppLifecycleState(AppLifecycleState::resumed);
    } else if (step == QLatin1String("fail")) {
        QVERIFY(m_world.failNext(QStringLiteral("/rest/v1/rpc/") + QLatin1String(kPing)));
    } else if (step == QLatin1String("=blocked") || step == QLatin1String("=open")) {
        QCOMPARE(tracker().blocked(), step == QLatin1String("=blocked"));
    } else if (step == QLatin1String("=stopped")) {
        QTRY_VERIFY(!tracker().isTracking());
    } else if (step == QLatin1String("unlink") || step == QLatin1String("drop")) {
        QVERIFY(m_world.session().control(QStringLiteral("guardian_link"), Json{{"user_id", m_uid}, {"remove", true}}) == 204);
        if (step == QLatin1String("unlink"))
            (void)runTask(GuardianStatusService::instance().refresh(true));
    } else if (step.startsWith(QLatin1String("limit:"))) {
        QVERIFY(setLink(step.mid(6).toInt()));
        (void)runTask(GuardianStatusService::instance().refresh(true));
    } else {
        QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }
}

void TestUsageTracker::scenario_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<int>("used");  // the backend's count when tracking starts
    QTest::addColumn<int>("limit"); // minutes; -1: none
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("pings");
    QTest::addColumn<bool>("blocked");
    QTest::addColumn<int>("pending");
    QTest::addColumn<int>("usedAfter"); // -1: not compared
    QTest::addColumn<bool>("tracking");

    const QDateTime noon = usageTestUtc("2026-05-04T15:00:00Z"); // 12:00 in Brasília
    QTest::newRow("the limit is reached at the first tick")
        << noon << 3590 << 60 << "=open +30 =blocked" << "" << true << 30 << 3590 << true;
    QTest::newRow("300 pending seconds make a chunk")
        << noon << 0 << -1 << "+30*9 +30" << "300" << false << 0 << 300 << true;
    QTest::newRow("a pause sends at most 330, the rest stays")
        << noon << 0 << -1 << "~400 pause" << "330" << false << 70 << 330 << true;
    QTest::newRow("a failed ping returns its seconds, which still block")
        << noon << 3400 << 60 << "fail +300 =blocked" << "300!" << true << 300 << 3400 << true;
    QTest::newRow("a failed chunk goes with the next flush")
        << noon << 0 << -1 << "fail +300 +30" << "300!,330" << false << 0 << -1 << true;
    QTest::newRow("inactive and hidden send like a pause")
        << noon << 0 << -1 << "~100 inactive resume ~50 hidden" << "100,50" << false << 0 << 150 << true;
    QTest::newRow("no limit, never blocked") << noon << 999999 << -1 << "+30 pause" << "30" << false << 0 << -1 << true;
    QTest::newRow("a raised limit opens the gate")
        << noon << 3590 << 60 << "+30 =blocked limit:90 =open" << "" << false << 30 << 3590 << true;
    QTest::newRow("unlinking stops and opens")
        << noon << 3590 << 60 << "+30 =blocked unlink =stopped =open" << "" << false << 0 << 3590 << false;
    QTest::newRow("an untracked reply reads the status, which stops tracking")
        << noon << 0 << -1 << "drop ~300 pause =stopped" << "300" << false << 0 << -1 << false;
    QTest::newRow("midnight: today starts at zero, yesterday's seconds still go")
        << usageTestUtc("2026-05-05T02:59:00Z") << 3590 << 60 << "+30 =blocked +30 =open" << "60" << false << 0 << 0 << true;
    QTest::newRow("midnight splits the stretch between the days")
        << usageTestUtc("2026-05-05T02:59:45Z") << 0 << -1 << "+30" << "15" << false << 15 << 0 << true;
    QTest::newRow("a chunk that failed before midnight goes as yesterday's")
        << usageTestUtc("2026-05-05T02:54:30Z") << 0 << -1 << "fail +30*10 +30" << "300!,330" << false << 0 << 0 << true;
}

void TestUsageTracker::scenario()
{
    QFETCH(QDateTime, start);
    QFETCH(int, used);
    QFETCH(int, limit);
    QFETCH(QString, steps);
    QFETCH(QString, pings);
    QFETCH(bool, blocked);
    QFETCH(int, pending);
    QFETCH(int, usedAfter);
    QFETCH(bool, tracking);
    QVERIFY2(startLinked(start, used, limit), qPrintable(m_world.error()));
    for (const QString &step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        play(step);
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("at step ") + step));
    }
    QTRY_COMPARE(tracker().pingsInFlight(), 0);
    QCOMPARE(pingLog(), pings);
    QCOMPARE(tracker().blocked(), blocked);
    QCOMPARE(tracker().pendingSeconds(), qint64(pending));
    QCOMPARE(tracker().earlierDaysSeconds(), qint64(0));
    if (usedAfter >= 0)
        QCOMPARE(tracker().usedSeconds(), qint64(usedAfter));
    QCOMPARE(tracker().isTracking(), tracking);
}

// The backend takes the client's seconds only between 1 and 330, and never more than the
// wall-clock time since the student's earlier pings left unused; yesterday's part of a
// ping that arrives after midnight is credited to yesterday.
void TestUsageTracker::pingRefusedOutsideItsRangeAndCappedByTheClock()
{
    QVERIFY2(startLinked(usageTestUtc("2026-05-05T02:58:00Z"), 0, -1), qPrintable(m_world.error())); // 23:58
    tracker().reset(); // the test sends its own pings
    const auto ping = [](qint64 seconds) {
        auto r = runTask(SupabaseBackend::client().rpc(QString::fromLatin1(kPing), Json{{"p_seconds", seconds}}));
        return r.failed() ? Json(r.error()) : r.value();
    };
    for (qint64 refused : {qint64(0), qint64(-5), qint64(331)})
        QVERIFY2(ping(refused).is_string() && ping(refused).get<QString>().contains(QStringLiteral("invalid_seconds")),
                 qPrintable(QString::number(refused)));

    Clock::advance(60s);
    QCOMPARE(ping(300), (Json{{"tracked", true}, {"used_seconds", 60}, {"limit_seconds", nullptr}})); // 60 s had passed
    QCOMPARE(ping(30), (Json{{"tracked", true}, {"used_seconds", 60}, {"limit_seconds", nullptr}}));   // none since
    Clock::advance(100s);                                                                                 // 00:00:40
    QCOMPARE(ping(100), (Json{{"tracked", true}, {"used_seconds", 40}, {"limit_seconds", nullptr}}));
    KELVRA_AWAIT(status, GuardianStatusService::instance().refresh(true));
    QCOMPARE(status.value()->usageTodaySeconds, qint64(40));
}

KELVRA_TEST_CLASS(TestUsageTracker)
#include "tst_usage_tracker.moc"
