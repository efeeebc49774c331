// The cycle service's reads against the in-process engine on a fixed clock: freshness of
// each value at and around its lifetime, fetches shared while in flight, the state's disk
// copy (fresh, stale, damaged, of another user, offline), the fingerprint protocol, a state
// reply the worker cannot read, late answers after a reset or a sign-out, the retry of
// transient database errors, the message of every refusal code, the library reads, and
// what happens without a session.

#include "cycle_service_session.h"
#include "features/screens/study_cycle/services/study_cycle_calls.h"
#include "support/multi_test.h"
#include "support/rpc_calls.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <algorithm>

// Makes the search usable as a test data column: addColumn and QFETCH store their values through
// the metatype system.
Q_DECLARE_METATYPE(kelvra::StudyCycleLibrarySearch)

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

// Gives the name under which the request log counts fetches of a value. Three values are
// procedures, the windows are a table read by its own name, and an unknown value falls through to
// the windows, so a misspelt row would count the wrong name.
QString cycleProcedureOf(const QString &value)
{
    if (value == QLatin1String("state"))
        return QStringLiteral("get_study_cycle_state");
    if (value == QLatin1String("blocks"))
        return QStringLiteral("get_study_cycle_round_blocks");
    if (value == QLatin1String("today"))
        return QStringLiteral("get_study_cycle_today");
    return QStringLiteral("user_study_windows");
}

// Runs the matching getter and drops its result, so one test body can drive all four values. The
// parameter may stay a reference because it is read only before the first suspension; code that
// used it after a co_await would need its own copy.
QCoro::Task<> readCycleValue(const QString &value, bool force = false)
{
    auto &s = StudyCycleService::instance();
    if (value == QLatin1String("state"))
        (void)co_await s.getState(force);
    else if (value == QLatin1String("blocks"))
        (void)co_await s.getWeekBlocks(force);
    else if (value == QLatin1String("today"))
        (void)co_await s.getToday(force);
    else
        (void)co_await s.getWindows(force);
}

// The object a value holds now, for identity checks.
const void *heldCycleObject(const QString &value)
{
    // The address carries no ownership: callers compare it or test it for null, and must not
    // dereference it.
    auto &s = StudyCycleService::instance();
    if (value == QLatin1String("state"))
        return s.state().get();
    if (value == QLatin1String("blocks"))
        return s.roundBlocks().get();
    if (value == QLatin1String("today"))
        return s.today().get();
    return s.windows().get();
}

// Builds an error body in the database's shape with the given code. The retry test also uses it
// for codes that are not transient, and replaces the message when the code is P0001, since there
// the message carries the refusal.
Json transientCycleError(const QString &code)
{
    return Json{{"code", code}, {"message", "could not serialize access"}, {"details", nullptr}, {"hint", nullptr}};
}

} // namespace

// Qt Test finds the slots by name: a function ending in _data fills the table for the function of
// the same name without the suffix, so the two must be renamed together.
class TestCycleServiceReads : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each data row as well as each plain test, which is why the tests can count
    // requests from zero. If the start fails, the test function of that row is not run.
    void init() { QVERIFY2(m_world.start(), qPrintable(m_world.session().error())); }
    void cleanup() { m_world.stop(); }

    void valuesStayFreshForTheirLifetime_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("beforeMs"); // clock moved before the first read
        // The time between the two reads. The next column is the total number of requests, so 1
        // means that the second read was answered from memory.
        QTest::addColumn<int>("ageMs");
        QTest::addColumn<int>("calls");
        // In memory the lifetime excludes its end: at 299 000 ms the state is still fresh, at 300
        // 000 ms it is fetched again. The disk copy differs, as it is still served at exactly 300
        // 000 ms.
        QTest::newRow("state 4:59") << "state" << 0 << 299'000 << 1;
        QTest::newRow("state 5:00") << "state" << 0 << 300'000 << 2;
        QTest::newRow("blocks 59 s") << "blocks" << 0 << 59'000 << 1;
        QTest::newRow("blocks 60 s") << "blocks" << 0 << 60'000 << 2;
        QTest::newRow("today 59 s") << "today" << 0 << 59'000 << 1;
        QTest::newRow("today 60 s") << "today" << 0 << 60'000 << 2;
        // 23:59:40 in Brasília, read again 30 s later: the agenda is yesterday's.
        QTest::newRow("today across midnight") << "today" << 1'780'000 << 30'000 << 2;
        QTest::newRow("windows 4:59") << "windows" << 0 << 299'000 << 1;
        QTest::newRow("windows 5:00") << "windows" << 0 << 300'000 << 2;
    }
    // Reads a value twice with the clock moved in between, then tells from the request count and
    // from the identity of the held record whether the second read went out.
    void valuesStayFreshForTheirLifetime()
    {
        QFETCH(QString, value);
        QFETCH(int, beforeMs);
        QFETCH(int, ageMs);
        QFETCH(int, calls);
        // For the midnight row, 1 780 000 ms is 29 min 40 s, which takes the clock from 23:30:00
        // to 23:59:40. The further 30 s is below the 60 s lifetime of the agenda, so only the
        // change of day can cause the second request.
        Clock::advance(std::chrono::milliseconds(beforeMs));
        KELVRA_AWAIT(first, readCycleValue(value));
        const void *held = heldCycleObject(value);
        // Without this check, two reads that both left nothing held would compare as the same
        // record.
        QVERIFY(held);
        Clock::advance(std::chrono::milliseconds(ageMs));
        KELVRA_AWAIT(second, readCycleValue(value));
        QCOMPARE(m_world.log().count(cycleProcedureOf(value)), calls);
        // Served from memory means the very same record (the state also stays the same
        // object when the engine answers that it is unchanged).
        if (value != QLatin1String("state"))
            QCOMPARE(heldCycleObject(value) == held, calls == 1);
    }

    void callersShareTheFetchInFlight_data()
    {
        QTest::addColumn<QString>("value");
        for (const char *v : {"state", "blocks", "today", "windows"})
            QTest::newRow(v) << QString::fromLatin1(v);
    }
    // Starts a plain and a forced read before the event loop can deliver a reply, so both meet the
    // same fetch in flight. One request and one signal show that they shared it.
    void callersShareTheFetchInFlight()
    {
        QFETCH(QString, value);
        // The spy exists before the reads start, so it cannot miss a signal. The conditional works
        // only while the four signals share one signature, because its branches must have a common
        // type.
        QSignalSpy published(&m_world.service(), value == QLatin1String("state")    ? &StudyCycleService::stateChanged
                                                 : value == QLatin1String("blocks") ? &StudyCycleService::roundBlocksChanged
                                                 : value == QLatin1String("today")  ? &StudyCycleService::todayChanged
                                                                                    : &StudyCycleService::windowsChanged);
        auto plain = startTask(readCycleValue(value));
        auto forced = startTask(readCycleValue(value, true)); // a forced read joins it too
        // Both callers must complete, not only the one that started the fetch; a joined caller
        // left waiting would fail here.
        QVERIFY(waitUntil([&] { return plain.finished() && forced.finished(); }));
        QCOMPARE(m_world.log().count(cycleProcedureOf(value)), 1);
        QCOMPARE(published.count(), 1);
        // Once it ended, a forced read fetches again.
        KELVRA_AWAIT(again, readCycleValue(value, true));
        QCOMPARE(m_world.log().count(cycleProcedureOf(value)), 2);
    }

    void diskCopyServesTheStateAtStart_data()
    {
        // "own" leaves the stored text as the service wrote it, and each other name selects one of
        // the alterations made in the test body.
        QTest::addColumn<QString>("copy"); // own, damaged, other, no-fp
        QTest::addColumn<qint64>("ageMs");
        QTest::addColumn<bool>("served");
        QTest::newRow("fresh") << "own" << qint64(0) << true;
        QTest::newRow("exactly 5 min") << "own" << qint64(300'000) << true;
        QTest::newRow("5 min 1 ms") << "own" << qint64(300'001) << false;
        QTest::newRow("damaged") << "damaged" << qint64(0) << false;
        QTest::newRow("another user's") << "other" << qint64(0) << false;
        QTest::newRow("without fingerprint") << "no-fp" << qint64(0) << true;
    }
    // Lets the service write a real copy, empties its memory, alters the copy as the row asks and
    // reads again. A served copy must answer before the engine does, and a rejected one must lead
    // to an ordinary fetch. Either way, exactly one request goes out.
    void diskCopyServesTheStateAtStart()
    {
        QFETCH(QString, copy);
        QFETCH(qint64, ageMs);
        QFETCH(bool, served);
        auto &service = m_world.service();
        SettingsStore &settings = AppStorage::settings();
        const QString textKey = StudyCycleDiskCopy::textKey(m_world.uid());
        const QString stampKey = StudyCycleDiskCopy::stampKey(m_world.uid());
        KELVRA_AWAIT(first, service.getState());
        // The copy can reach the store after getState has completed, so the test waits for it
        // before reading or changing it.
        QTRY_VERIFY(settings.contains(textKey));
        const QString fp = *first.value()->fingerprint;
        QVERIFY(*parseJson(*settings.getString(textKey)) == first.value()->toJson());

        service.reset(); // memory empty, as after a restart
        // The clock stands still, so the age is exact to the millisecond and the rows at 300 000
        // and 300 001 ms really fall on either side of the limit.
        settings.setInt(stampKey, Clock::nowMs() - ageMs);
        if (copy == QLatin1String("damaged"))
            settings.setString(textKey, QStringLiteral("{\"groups\": [quebrado"));
        // Puts a valid, fresh copy under another user's keys and removes this user's text. A
        // lookup that ignored the user would find something to serve.
        if (copy == QLatin1String("other")) {
            settings.setString(StudyCycleDiskCopy::textKey(QStringLiteral("outra-pessoa")), *settings.getString(textKey));
            settings.setInt(StudyCycleDiskCopy::stampKey(QStringLiteral("outra-pessoa")), Clock::nowMs());
            settings.remove(textKey);
        }
        // Only the fingerprint goes; the rest stays readable. The copy is still served, but the
        // background request then has nothing to name and must ask for the whole state.
        if (copy == QLatin1String("no-fp")) {
            Json j = *parseJson(*settings.getString(textKey));
            j.erase("fp");
            settings.setString(textKey, toJsonText(j));
        }
        // Drops the first fetch from the log, so the counts and bodies below belong to the second
        // read alone.
        m_world.log().clear();
        QSignalSpy published(&service, &StudyCycleService::stateChanged);

        // Started without awaiting, so the served branch can check whether the read is complete
        // before the event loop has run.
        auto read = startTask(service.getState());
        if (served) {
            // Answered at once, before any reply of the engine.
            QVERIFY(read.finished());
            QVERIFY(read.value() && read.value() == service.state());
            // Serving the copy does not replace the fetch: one still follows in the background,
            // naming the fingerprint of the copy when there is one.
            QTRY_COMPARE(m_world.log().count(QStringLiteral("get_study_cycle_state")), 1);
            const Json sent = m_world.log().bodies(QStringLiteral("get_study_cycle_state")).front();
            const Json expected = copy == QLatin1String("no-fp") ? Json::object() : Json{{"p_known_fp", fp}};
            QVERIFY2(sent == expected, qPrintable(toJsonText(sent)));
            // The stamp keeps callers on a fresh copy while the background fetch runs.
            if (ageMs == 0) {
                KELVRA_AWAIT(meanwhile, service.getState());
                QCOMPARE(meanwhile.value(), read.value());
            }
            // Leaves out the row without a fingerprint: its request names none, so the engine
            // cannot answer that the state is unchanged.
            if (copy == QLatin1String("own")) {
                // Unchanged: the copy stays the held object, nobody hears twice.
                QCOMPARE(service.state(), read.value());
                // The one signal comes from taking the copy into memory; confirming it adds none.
                QCOMPARE(published.count(), 1);
            }
        } else {
            QVERIFY(waitUntil([&] { return read.finished(); }));
            QVERIFY(read.value());
            // An empty body shows that no fingerprint was taken from a copy that was rejected.
            QCOMPARE(m_world.log().bodies(QStringLiteral("get_study_cycle_state")),
                     std::vector<Json>{Json::object()});
            QCOMPARE(*read.value()->fingerprint, fp);
        }
        // Holds for both branches, so the extra read made while the background fetch ran did not
        // send a request of its own.
        QCOMPARE(m_world.log().count(QStringLiteral("get_study_cycle_state")), 1);
    }

    // Changes the engine's state while only the old disk copy is left. The first answer is that
    // old copy, then the background fetch must replace the held state and, after it, the copy on
    // disk.
    void diskCopyIsReplacedWhenTheEngineChanged()
    {
        auto &service = m_world.service();
        SettingsStore &settings = AppStorage::settings();
        const QString textKey = StudyCycleDiskCopy::textKey(m_world.uid());
        KELVRA_AWAIT(first, service.getState());
        QTRY_VERIFY(settings.contains(textKey));
        const QString oldCopy = *settings.getString(textKey);
        service.reset();
        // Goes straight to the engine instead of through the service, so the service can learn of
        // the 45 minutes only from its next fetch.
        QVERIFY(!callRpc(QStringLiteral("set_study_today_minutes"), Json{{"p_minutes", 45}}).contains("__error"));

        KELVRA_AWAIT(copy, service.getState());
        // Shows that the answer is the old copy, and also that 45 was not the value from the
        // start, without which the later comparison would prove nothing.
        QVERIFY(copy.value()->todayMinutes != 45);
        QTRY_VERIFY(service.state() != copy.value());
        QCOMPARE(service.state()->todayMinutes, 45);
        // The new text is written after the held state has changed, so it needs a wait of its own.
        QTRY_VERIFY(settings.getString(textKey) != oldCopy);
        QVERIFY(*parseJson(*settings.getString(textKey)) == service.state()->toJson());
    }

    // Fails the fetch in three situations that leave less and less to fall back on: a state in
    // memory, then only an old disk copy, then neither. The failure never reaches the caller as an
    // exception; at worst the read yields no state.
    void failedFetchFallsBackToWhatIsHeld()
    {
        auto &service = m_world.service();
        SettingsStore &settings = AppStorage::settings();
        KELVRA_AWAIT(first, service.getState());
        QTRY_VERIFY(settings.contains(StudyCycleDiskCopy::textKey(m_world.uid())));
        const QString fp = *first.value()->fingerprint;
        const QString path = QStringLiteral("/rest/v1/rpc/get_study_cycle_state");

        // Memory first: the same object.
        QVERIFY(failNext(m_world.session(), path, 503, Json{{"message", "fora do ar"}}));
        // Forced because the state is still fresh: a plain read would be answered from memory and
        // never meet the failure.
        KELVRA_AWAIT(held, service.getState(true));
        QCOMPARE(held.value(), first.value());

        // Memory empty, the engine unreachable, a copy a day old: the copy.
        service.reset();
        // 86 400 000 ms is 24 h, far beyond the 5 min within which a copy is served at once. The
        // age limit applies only before a fetch; after a failed one, a copy of this age is still
        // accepted.
        settings.setInt(StudyCycleDiskCopy::stampKey(m_world.uid()), Clock::nowMs() - 86'400'000);
        QVERIFY(failNext(m_world.session(), path, 503, Json{{"message", "fora do ar"}}));
        KELVRA_AWAIT(offline, service.getState());
        QVERIFY(offline.value());
        QCOMPARE(*offline.value()->fingerprint, fp);
        // The fallback also becomes the held state, so later readers of state() see what the
        // caller received.
        QCOMPARE(service.state(), offline.value());

        // Nothing at all: none.
        service.reset();
        settings.remove(StudyCycleDiskCopy::textKey(m_world.uid()));
        QVERIFY(failNext(m_world.session(), path, 503, Json{{"message", "fora do ar"}}));
        KELVRA_AWAIT(nothing, service.getState(true));
        QVERIFY(!nothing.value());
    }

    // The reply is read on a worker: one it cannot read fails the fetch as a refusal does,
    // back on the interface thread, and what is held stays (in memory, then on disk).
    void unreadableStateReplyFailsTheFetch_data()
    {
        QTest::addColumn<Json>("body");
        QTest::newRow("not JSON") << Json("<html>erro</html>");
        // This reply is well-formed JSON, so parsing alone would accept it; it has to be refused
        // when the state is built from it.
        QTest::newRow("not a state") << Json::array({1, 2});
    }
    void unreadableStateReplyFailsTheFetch()
    {
        QFETCH(Json, body);
        auto &service = m_world.service();
        SettingsStore &settings = AppStorage::settings();
        const QString path = QStringLiteral("/rest/v1/rpc/get_study_cycle_state");
        KELVRA_AWAIT(first, service.getState());
        QTRY_VERIFY(settings.contains(StudyCycleDiskCopy::textKey(m_world.uid())));
        QSignalSpy published(&service, &StudyCycleService::stateChanged);

        // Each ignoreMessage expects one warning, and the test fails if it does not appear. It is
        // therefore armed again before the second failing read.
        const QRegularExpression failureLine(QStringLiteral("^❌ getState: "));
        QTest::ignoreMessage(QtWarningMsg, failureLine);
        // The status is 200, so the failure can come only from reading the body and not from the
        // HTTP result.
        QVERIFY(failNext(m_world.session(), path, 200, body));
        KELVRA_AWAIT(held, service.getState(true));
        QCOMPARE(held.value(), first.value());
        QCOMPARE(published.count(), 0);

        service.reset();
        // Cleared after the reset, so a signal sent by the reset itself is not counted with the
        // one from the disk copy.
        published.clear();
        QTest::ignoreMessage(QtWarningMsg, failureLine);
        QVERIFY(failNext(m_world.session(), path, 200, body));
        // Forcing skips the fresh copy as a first answer, but the copy still serves once the fetch
        // has failed.
        KELVRA_AWAIT(fromDisk, service.getState(true));
        QVERIFY(fromDisk.value());
        QCOMPARE(fromDisk.value()->fingerprint, first.value()->fingerprint);
        QCOMPARE(service.state(), fromDisk.value());
        QCOMPARE(published.count(), 1);
        // One good fetch and two unreadable ones: an unreadable reply is not asked for again.
        QCOMPARE(m_world.log().count(QStringLiteral("get_study_cycle_state")), 3);
    }

    void unchangedAnswerKeepsTheStateAndRestartsItsLifetime()
    {
        auto &service = m_world.service();
        KELVRA_AWAIT(first, service.getState());
        QSignalSpy published(&service, &StudyCycleService::stateChanged);
        Clock::advance(4min);
        KELVRA_AWAIT(forced, service.getState(true));
        QCOMPARE(forced.value(), first.value());
        QCOMPARE(published.count(), 0);
        Clock::advance(4min); // 8 min after the first fetch, 4 after the confirmation
        KELVRA_AWAIT(fresh, service.getState());
        // Only two requests for three reads. Had the confirmation not restarted the 5 min
        // lifetime, the state would be 8 min old at the last read and a third body would appear
        // here.
        QCOMPARE(m_world.log().bodies(QStringLiteral("get_study_cycle_state")),
                 (std::vector<Json>{Json::object(), Json{{"p_known_fp", *first.value()->fingerprint}}}));
    }

    // Covers an "unchanged" reply that arrives when the state it refers to has been cleared. Such
    // a reply carries no state to use, so the service has to ask once more without a fingerprint.
    void stateClearedWhileUnchangedTravelsAsksAgain()
    {
        auto &service = m_world.service();
        KELVRA_AWAIT(first, service.getState());
        const QString fp = *first.value()->fingerprint;
        // The 150 ms delay keeps the reply in flight while the reset below clears the memory.
        QVERIFY(m_world.delayProcedure(QStringLiteral("get_study_cycle_state"), 150));
        auto forced = startTask(service.getState(true));
        service.reset(); // the same student stays signed in
        QVERIFY(waitUntil([&] { return forced.finished(); }));
        // The three bodies are the first fetch, the forced one naming the held fingerprint, and
        // the repeat with an empty body that brings the whole state.
        QCOMPARE(m_world.log().bodies(QStringLiteral("get_study_cycle_state")),
                 (std::vector<Json>{Json::object(), Json{{"p_known_fp", fp}}, Json::object()}));
        QVERIFY(forced.value() && forced.value() != first.value());
        QCOMPARE(service.state(), forced.value());
    }

    void answersForASignedOutStudentAreDropped_data()
    {
        QTest::addColumn<QString>("value");
        for (const char *v : {"state", "blocks", "today", "windows"})
            QTest::newRow(v) << QString::fromLatin1(v);
    }
    // Signs out while a read is in flight and checks three places where the late answer could
    // surface: the held value, the values visible during each signal, and the disk.
    void answersForASignedOutStudentAreDropped()
    {
        QFETCH(QString, value);
        auto &service = m_world.service();
        QVERIFY(m_world.delayProcedure(cycleProcedureOf(value), 150));
        // The windows are read from a table path and not under /rpc/, so the delay is also set on
        // that path.
        if (value == QLatin1String("windows"))
            QVERIFY(m_world.control(QStringLiteral("latency"), Json{{"ms", 150}, {"path", "/rest/v1/user_study_windows"}}) < 300);
        std::vector<const void *> seen;
        // Notes what is held at the moment of the signal. A value that was published and then
        // cleared would leave nothing to see at the end, but it stays in this list.
        const auto note = [&] { seen.push_back(heldCycleObject(value)); };
        // Declared after the list it feeds, so it is destroyed first and takes its connections
        // along before the list goes away.
        QObject listener;
        connect(&service, &StudyCycleService::stateChanged, &listener, note);
        connect(&service, &StudyCycleService::roundBlocksChanged, &listener, note);
        connect(&service, &StudyCycleService::todayChanged, &listener, note);
        connect(&service, &StudyCycleService::windowsChanged, &listener, note);
        auto read = startTask(readCycleValue(value));
        QVERIFY(m_world.session().signOut());
        QVERIFY(waitUntil([&] { return read.finished(); }));
        // Makes sure the request did reach the engine; otherwise the test would pass with no
        // answer to drop.
        QVERIFY(waitUntil([&] { return m_world.log().count(cycleProcedureOf(value)) == 1; }));
        // Let a late disk write, if any, reach the store.
        KELVRA_AWAIT(settle, StudyCycleDiskCopy::encode(std::make_shared<const StudyCycleState>()));
        QVERIFY(!heldCycleObject(value));
        // Signals are allowed here, as clearing a value may send them, but at each one the value
        // must already be empty. No signal at all passes too.
        QVERIFY(std::all_of(seen.begin(), seen.end(), [](const void *p) { return p == nullptr; }));
        QVERIFY(!AppStorage::settings().contains(StudyCycleDiskCopy::textKey(m_world.uid())));
    }

    void transientErrorsAreRetriedOnceOnTheAppClock_data()
    {
        QTest::addColumn<QStringList>("failures");
        QTest::addColumn<int>("calls");
        QTest::addColumn<QString>("outcome");
        // Each list holds the failures in the order met. One failure followed by success needs 2
        // calls; two failures also stop at 2, because the retry happens once and its error is the
        // one reported.
        QTest::newRow("serialization, then success") << QStringList{"40001"} << 2 << "ok";
        QTest::newRow("deadlock, then success") << QStringList{"40P01"} << 2 << "ok";
        QTest::newRow("serialization twice") << QStringList{"40001", "40001"} << 2 << "backend:40001";
        QTest::newRow("a refusal is final") << QStringList{"P0001"} << 1 << "cycle:group_not_found";
        QTest::newRow("another error is final") << QStringList{"XX000"} << 1 << "backend:XX000";
    }
    // Makes resetRound fail as often as the row says, then checks the number of calls, the
    // reported outcome and whether the state was read again afterwards.
    void transientErrorsAreRetriedOnceOnTheAppClock()
    {
        QFETCH(QStringList, failures);
        QFETCH(int, calls);
        QFETCH(QString, outcome);
        const QString path = QStringLiteral("/rest/v1/rpc/reset_study_round");
        // One code and one body serve for all failures of a row, so a row cannot mix different
        // codes.
        const QString code = failures.front();
        Json body = transientCycleError(code);
        // A refusal travels as P0001 with its code in the message. The blanks and the line break
        // around it must be trimmed, since the expected outcome is exactly cycle:group_not_found.
        if (code == QLatin1String("P0001"))
            body["message"] = "  group_not_found \n";
        QVERIFY(failNext(m_world.session(), path, code == QLatin1String("P0001") ? 400 : 500, body, int(failures.size())));
        auto write = startTask(outcomeOf(m_world.service().resetRound(QStringLiteral("continue"))));
        QVERIFY(waitUntil([&] { return m_world.log().count(QStringLiteral("reset_study_round")) == 1; }));
        if (calls == 2) {
            // The retry waits on the application's clock, which stands still until moved.
            QVERIFY(!write.finished());
            // Moves the application's clock in steps of 10 ms and gives the second call up to 20
            // ms of real time to show after each step. The loop ends at that call or after 1 s of
            // application time, so a missing retry fails instead of hanging.
            std::chrono::milliseconds moved{0};
            while (m_world.log().count(QStringLiteral("reset_study_round")) < 2 && moved < 1s) {
                Clock::advance(10ms);
                moved += 10ms;
                (void)waitUntil([&] { return m_world.log().count(QStringLiteral("reset_study_round")) == 2; }, 20);
            }
            // The second call must not come before the delay has passed on the application's
            // clock. This is a lower bound; the upper one is the 1 s limit of the loop.
            QVERIFY(moved >= kCycleRetryDelay);
        }
        QVERIFY(waitUntil([&] { return write.finished(); }));
        QCOMPARE(write.value(), outcome);
        QCOMPARE(m_world.log().count(QStringLiteral("reset_study_round")), calls);
        // A successful write reloads the state once, while a write that failed leaves it alone.
        const int reads = m_world.log().count(QStringLiteral("get_study_cycle_state"));
        QCOMPARE(reads, outcome == QLatin1String("ok") ? 1 : 0);
    }

    void everyRefusalCodeHasItsMessage()
    {
        // The last three rows share the general message, which fixes two rules of the lookup: a
        // code without a text of its own falls back to it, and case matters, so Group_Not_Found
        // does not find the text of group_not_found.
        const std::pair<const char *, const char *> rows[] = {
            {"archive_limit_reached", "Você já tem 20 ciclos arquivados. Exclua algum para arquivar outro."},
            {"subject_limit_reached", "Limite de 30 matérias por grupo atingido."},
            {"topic_limit_reached", "Limite de conteúdos desta matéria atingido."},
            {"manual_weekly_limit", "Limite semanal de registro manual atingido (25h)."},
            {"invalid_minutes", "Informe entre 1 e 240 minutos."},
            {"future_session", "Não dá para registrar uma sessão no futuro."},
            {"too_old", "Só é possível registrar os últimos 7 dias."},
            {"invalid_label", "Escolha um nome válido."},
            {"invalid_name", "Escolha um nome válido."},
            {"group_not_found", "Grupo não encontrado."},
            {"subject_not_found", "Matéria não encontrada."},
            {"topic_not_found", "Conteúdo não encontrado."},
            {"block_not_found", "Esse bloco não está mais disponível."},
            {"block_limit_reached", "Sua rodada já está com o máximo de 120 blocos."},
            {"block_too_short", "Esse bloco já é curto demais para dividir."},
            {"invalid_link", "O link precisa começar com https://."},
            {"commitment_limit_reached", "Dá para ter no máximo 14 compromissos fixos."},
            {"invalid_commitment", "Escolha um dia e entre 15 e 240 minutos."},
            {"invalid_intent", "Escolha uma intenção válida para o bloco."},
            {"invalid_status", "Estado de bloco inválido."},
            {"invalid_block_minutes", "A duração do bloco precisa ser 25, 30, 45, 50, 60 ou 90 minutos."},
            {"invalid_review_minutes", "A duração da revisão precisa ser 10, 15, 20 ou 30 minutos."},
            {"invalid_lock_minutes", "A trava de horas precisa ficar entre 15 min e 50h por semana."},
            {"too_many_windows", "No máximo 3 janelas de horário por dia."},
            {"overlapping_windows", "Duas janelas do mesmo dia estão se sobrepondo."},
            {"too_many_ids", "Ordem grande demais para salvar de uma vez."},
            {"library_item_not_found", "Esse ciclo não está mais disponível na biblioteca."},
            {"library_uploads_disabled", "O envio de ciclos para a biblioteca ainda não está aberto."},
            {"library_pending_limit", "Você já tem 3 ciclos esperando revisão. Espere um deles sair."},
            {"library_invalid_title", "Dê um título de pelo menos 3 letras."},
            {"library_invalid_category", "Escolha uma categoria."},
            {"library_empty_cycle", "Esse ciclo não tem nenhuma matéria ainda."},
            {"invalid_file", "Não deu para ler esse ciclo."},
            {"file_too_large", "Esse ciclo é grande demais para a biblioteca."},
            {"forbidden", "Você não tem permissão para isso."},
            {"undo_expired", "Deu tempo demais, não dá mais para desfazer."},
            {"invalid_mastery", "Resposta de check-in inválida."},
            {"nothing_to_undo", "Esse bloco não veio de um \"Já fiz\" para desfazer."},
            {"not_authenticated", "Não foi possível concluir a ação. Tente novamente."},
            {"Group_Not_Found", "Não foi possível concluir a ação. Tente novamente."},
            {"codigo_novo", "Não foi possível concluir a ação. Tente novamente."},
        };
        for (const auto &[rawCode, rawMessage] : rows) {
            const QString code = QString::fromLatin1(rawCode);
            // As the engine raises it: a P0001 whose message is the code, blanks around it.
            QVERIFY(failNext(m_world.session(), QStringLiteral("/rest/v1/rpc/delete_study_group"), 400,
                             Json{{"code", "P0001"}, {"message", " " + code.toStdString() + "  "}}));
            // Declared inside the loop so that each row starts blank: a call that did not throw
            // would fail the first comparison and could not pass on values left by the row before.
            QString seenCode, seenMessage, seenText;
            // The coroutine reaches its captures through the lambda object, so the lambda needs a
            // name and must outlive the task, which is awaited in the same round.
            const auto attempt = [&]() -> QCoro::Task<> {
                try {
                    co_await m_world.service().deleteGroup(QStringLiteral("qualquer"));
                } catch (const StudyCycleException &e) {
                    seenCode = e.code();
                    seenMessage = e.message();
                    seenText = e.toString();
                }
            };
            KELVRA_AWAIT(done, attempt());
            // The code arrives without the blanks sent around it, but with its case unchanged.
            QCOMPARE(seenCode, code);
            // The texts contain accented letters and are decoded as UTF-8; the codes are plain
            // ASCII, for which Latin-1 is enough.
            QCOMPARE(seenMessage, QString::fromUtf8(rawMessage));
            QCOMPARE(seenText, QStringLiteral("StudyCycleException(") + code + QLatin1Char(')'));
        }
        // After a refused write for every row, no state read has gone out: a refusal does not
        // trigger the reload that follows a success.
        QCOMPARE(m_world.log().count(QStringLiteral("get_study_cycle_state")), 0);
    }

    void withoutASessionNothingIsCalled()
    {
        QVERIFY(m_world.session().signOut());
        // Cleared after the sign-out, so requests made by signing out do not count against the
        // reads below.
        m_world.log().clear();
        auto &service = m_world.service();
        // The reads that accept force are given it, so that an empty answer cannot be explained by
        // a value kept in memory.
        KELVRA_AWAIT(state, service.getState(true));
        KELVRA_AWAIT(blocks, service.getWeekBlocks(true));
        KELVRA_AWAIT(today, service.getToday(true));
        KELVRA_AWAIT(windows, service.getWindows(true));
        KELVRA_AWAIT(priority, service.getTopPriority());
        KELVRA_AWAIT(access, service.getLibraryAccess());
        // Reads of the student's own data answer with nothing instead of throwing: no object for
        // most of them, an empty list for the windows.
        QVERIFY(!state.value() && !blocks.value() && !today.value() && windows.value().isEmpty() && !priority.value());
        QCOMPARE(access.value(), LibraryAccess{});
        // Writes, library search and library items behave differently from the reads above: they
        // throw not_authenticated, which the caller has to handle.
        KELVRA_AWAIT(write, outcomeOf(service.resetRound(QStringLiteral("new"))));
        KELVRA_AWAIT(search, outcomeOf(discard(service.searchLibrary())));
        KELVRA_AWAIT(item, outcomeOf(discard(service.getLibraryItem(QStringLiteral("ciclo-1")))));
        QCOMPARE(write.value(), QStringLiteral("cycle:not_authenticated"));
        QCOMPARE(search.value(), QStringLiteral("cycle:not_authenticated"));
        QCOMPARE(item.value(), QStringLiteral("cycle:not_authenticated"));
        QCOMPARE(StudyCycleException(StudyCycleException::kNotAuthenticated).message(),
                 QStringLiteral("Não foi possível concluir a ação. Tente novamente."));
        // Searches everything served for any name containing "study", which also catches a request
        // that the test did not think of counting by name.
        QVERIFY(!m_world.served().join(QLatin1Char(' ')).contains(QLatin1String("study")));
    }

    void topPriorityComesFromAFreshStateWithoutACall()
    {
        auto &service = m_world.service();
        KELVRA_AWAIT(state, service.getState());
        // The comparison below would also hold for two absent priorities, so the state must really
        // have one.
        QVERIFY(state.value()->topPriority);
        Clock::advance(299s);
        KELVRA_AWAIT(fromState, service.getTopPriority());
        QCOMPARE(fromState.value(), state.value()->topPriority);
        QCOMPARE(m_world.log().count(QStringLiteral("get_study_cycle_top_priority")), 0);
        // Brings the age from 299 s to 300 s, the point at which the state stops being fresh and
        // the priority has to come from the engine.
        Clock::advance(1s);
        KELVRA_AWAIT(fromEngine, service.getTopPriority());
        QCOMPARE(m_world.log().count(QStringLiteral("get_study_cycle_top_priority")), 1);
        QVERIFY(fromEngine.value() && fromEngine.value()->topicId == state.value()->topPriority->topicId);
        // The state and its age stay as they were: the next state read fetches.
        QCOMPARE(service.state(), state.value());
        KELVRA_AWAIT(again, service.getState());
        // The second state request shows that asking for the priority did not renew the state's
        // lifetime.
        QCOMPARE(m_world.log().count(QStringLiteral("get_study_cycle_state")), 2);
    }

    // Checks that only a successful answer is kept. A failed fetch yields the default access for
    // that call, and the next call asks the engine again.
    void libraryAccessIsKeptUntilReset()
    {
        auto &service = m_world.service();
        QVERIFY(m_world.control(QStringLiteral("study_cycle_library"), Json{{"uploads_enabled", true}, {"can_publish", true}}) < 300);
        QVERIFY(failNext(m_world.session(), QStringLiteral("/rest/v1/rpc/get_study_cycle_library_access"), 503, Json{{"message", "x"}}));
        KELVRA_AWAIT(failed, service.getLibraryAccess());
        QCOMPARE(failed.value(), LibraryAccess{});
        KELVRA_AWAIT(first, service.getLibraryAccess());
        KELVRA_AWAIT(kept, service.getLibraryAccess());
        QCOMPARE(first.value(), (LibraryAccess{true, true}));
        QCOMPARE(kept.value(), (LibraryAccess{true, true}));
        // The failed call and the first good one; the third call was answered from memory.
        QCOMPARE(m_world.log().count(QStringLiteral("get_study_cycle_library_access")), 2);
        service.reset();
        KELVRA_AWAIT(afterReset, service.getLibraryAccess());
        QCOMPARE(m_world.log().count(QStringLiteral("get_study_cycle_library_access")), 3);
    }

    // Each row pairs a search with the body it must produce, including the null sent for each text
    // filter that is not set.
    void librarySearchSendsItsParametersInOrder_data()
    {
        QTest::addColumn<StudyCycleLibrarySearch>("search");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("defaults") << StudyCycleLibrarySearch{}
                                  << QByteArray(R"({"p_query":null,"p_category":null,"p_tag":null,"p_verified_only":false,"p_sort":"popular","p_offset":0,"p_limit":20})");
        // A query of blanks alone becomes null, so it gives the same body as no query at all.
        QTest::newRow("blank query") << StudyCycleLibrarySearch{.query = QStringLiteral("   ")}
                                     << QByteArray(R"({"p_query":null,"p_category":null,"p_tag":null,"p_verified_only":false,"p_sort":"popular","p_offset":0,"p_limit":20})");
        // The values are positional and follow the member order, so reordering the members would
        // change this row. The query loses its surrounding blanks, while the tag keeps its leading
        // one.
        QTest::newRow("everything") << StudyCycleLibrarySearch{QStringLiteral("  álgebra "), LibraryCategory::olimpiada, QStringLiteral(" obmep"),
                                                               true, LibrarySort::recent, 40, 10}
                                    << QByteArray(R"({"p_query":"álgebra","p_category":"olimpiada","p_tag":" obmep","p_verified_only":true,"p_sort":"recent","p_offset":40,"p_limit":10})");
    }
    void librarySearchSendsItsParametersInOrder()
    {
        QFETCH(StudyCycleLibrarySearch, search);
        QFETCH(QByteArray, sent);
        KELVRA_AWAIT(page, m_world.service().searchLibrary(search));
        // The expected text is parsed first, so the comparison is between JSON values and spacing
        // has no effect.
        QCOMPARE(m_world.log().bodies(QStringLiteral("search_study_cycle_library")), std::vector<Json>{*parseJson(sent)});
        QCOMPARE(page.value().items.size(), 1);
        QVERIFY(page.value().hasMore);
        QCOMPARE(*page.value().counts, (QMap<LibraryCategory, int>{{LibraryCategory::enem, 3}, {LibraryCategory::outros, 2}}));
        KELVRA_AWAIT(item, m_world.service().getLibraryItem(QStringLiteral("ciclo-1")));
        QCOMPARE(m_world.log().bodies(QStringLiteral("get_study_cycle_library_item")), (std::vector<Json>{Json{{"p_id", "ciclo-1"}}}));
        QVERIFY(item.value().canManage && item.value().item.id == QLatin1String("ciclo-1"));
    }

    // Loads all three values, invalidates, and checks both the order of the requests and that the
    // blocks and the agenda were replaced.
    void invalidateReloadsStateThenBlocksAndToday()
    {
        auto &service = m_world.service();
        KELVRA_AWAIT(state, service.getState());
        KELVRA_AWAIT(blocks, service.getWeekBlocks());
        KELVRA_AWAIT(today, service.getToday());
        m_world.log().clear();
        KELVRA_AWAIT(done, service.invalidate());
        QStringList served = m_world.served().filter(QStringLiteral("get_study_cycle_"));
        QCOMPARE(served.size(), 3);
        QCOMPARE(served.front(), QStringLiteral("get_study_cycle_state"));
        // Only the state has a fixed place. The other two may be served in either order, so
        // everything after the first entry is sorted before comparing.
        std::sort(served.begin() + 1, served.end());
        QCOMPARE(served.mid(1), (QStringList{"get_study_cycle_round_blocks", "get_study_cycle_today"}));
        // The earlier results are still held by the awaited reads, so their addresses cannot be
        // reused and a different pointer means a new record.
        QVERIFY(service.roundBlocks() != blocks.value() && service.today() != today.value());
    }

private:
    // One member serves all tests; init and cleanup start and stop it around each, so nothing may
    // be read from it outside a test.
    CycleServiceSession m_world;
};

// The include below has to stay at the end: the class has Q_OBJECT inside a .cpp file, so its
// generated meta-object code must be compiled here, after the class definition.
KELVRA_TEST_CLASS(TestCycleServiceReads)
#include "tst_cycle_service_reads.moc"
