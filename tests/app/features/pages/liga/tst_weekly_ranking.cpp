// The weekly focus ranking end to end over the local backend, on a fixed clock: which
// sessions the procedure counts and who it ranks, then the service's lifetimes, throttle and
// long-lived fallback, the reply-keyed storage of a state board asked without a state, the
// cached positions and invalidateAll; and the records' labels.

#include "core/services/cache_service.h"
#include "core/services/ranking/ranking_json.h"
#include "core/services/ranking/timer_weekly_ranking_service.h"
#include "liga_test_support.h"
#include "support/event_wait.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

// Focus of this week (the fixed clock's Wednesday), hours after Monday 00:00 Brasília.
bool focus(LigaWorld &w, const QString &uid, qint64 seconds, const char *activity = "estudo", int hoursAfterMonday = 10)
{
    // 03:00 UTC is midnight in Brasília (UTC-3), so the default of 10 hours puts a session at
    // 13:00 UTC on Monday. A negative count reaches back before the week: -30 gives Saturday 7
    // March, 21:00 UTC.
    const QDateTime monday(QDate(2026, 3, 9), QTime(3, 0), Qt::UTC);
    const Json body{{"user_id", uid},
                    {"started_at", monday.addSecs(3600LL * hoursAfterMonday).toString(Qt::ISODateWithMs)},
                    {"duration_seconds", seconds},
                    {"activity_type", activity}};
    // The session goes to the backend through the test control call, not through the service under
    // test. Any status but 200 gives false, so callers wrap this in QVERIFY.
    return w.session.control(QStringLiteral("timer_session"), body) == 200;
}

// Runs the service's task to its end and folds an unfinished task, a failed one and an empty
// answer into nullopt. A test on !board(...) therefore shows that no board came, not why.
std::optional<TimerWeeklyRankingData> board(const QString &scope, std::optional<QString> state = std::nullopt, bool force = false)
{
    auto r = runTask(TimerWeeklyRankingService::instance().getRanking(scope, std::move(state), force));
    return r.finished() && !r.failed() ? r.value() : std::nullopt;
}

// Folds its outcomes as board() does, so a missing copy and a failed read look the same to the
// caller.
std::optional<int> cachedPosition(const QString &scope, std::optional<QString> state = std::nullopt)
{
    auto r = runTask(TimerWeeklyRankingService::instance().getCachedPosition(scope, std::move(state)));
    return r.finished() && !r.failed() ? r.value() : std::nullopt;
}

const QString kNacional = QStringLiteral("nacional");
const QString kEstadual = QStringLiteral("estadual");
const QString kProcedure = QStringLiteral("get_timer_weekly_ranking");

// Two rivals in SP, the student in SP with 20 minutes: rival0 leads with an hour.
bool startRace(LigaWorld &w, const QString &state = QStringLiteral("SP"))
{
    // The order matters: && evaluates w.rivals[0] after start() has succeeded, so a failed start
    // does not index the list. Focus sets the places here, 3600 s, 1800 s and 1200 s, which makes
    // the student third; later expectations of position 3 rest on these numbers.
    return w.start({500, 400}, 100, state) && focus(w, w.rivals[0], 3600) && focus(w, w.rivals[1], 1800)
           && focus(w, w.uid, 1200);
}

} // namespace

// Slots ending in _data fill the table for the slot of the same name, and QFETCH finds a column by
// its exact name and type. The tests that need a backend start their own LigaWorld, so each table
// row begins from a fresh start() and no test relies on an earlier one.
class TestWeeklyRanking : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The label drops leftover seconds and a zero minute part: 3599 s is 59 whole minutes, 3600 s
    // is "1h" with no "0min", and 7325 s is 2 h plus 125 s, which reads "2h 2min". Below 60 s
    // there is no number to show.
    void timeLabels_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("label");
        QTest::newRow("nothing") << qint64(0) << "< 1min";
        QTest::newRow("59 s") << qint64(59) << "< 1min";
        QTest::newRow("a minute") << qint64(60) << "1min";
        QTest::newRow("just under an hour") << qint64(3599) << "59min";
        QTest::newRow("an hour") << qint64(3600) << "1h";
        QTest::newRow("an hour and a minute") << qint64(3660) << "1h 1min";
        QTest::newRow("2h 2min") << qint64(7325) << "2h 2min";
    }
    void timeLabels()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, label);
        QCOMPARE(TimerWeeklyRankingEntry::timeLabelOf(seconds), label);
    }

    void displayNamesAndStrictRows_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("shown"); // empty: the row is refused
        // The display name is trimmed; when nothing is left after trimming, the username with an
        // "@" takes its place, then the fixed word "Usuário".
        QTest::newRow("name") << R"({"name": "  Ana  ", "username": "ana"})" << "Ana";
        QTest::newRow("blank name") << R"({"name": " ", "username": "estudante1"})" << "@estudante1";
        QTest::newRow("neither") << R"({})" << "Usuário";
        // Numbers sent as text are refused rather than converted, even when the text would parse
        // as a number.
        QTest::newRow("seconds as text") << R"({"name": "Ana", "total_seconds": "90"})" << "";
        QTest::newRow("name style of the wrong type") << R"({"name": "Ana", "name_style": 3})" << "";
    }
    void displayNamesAndStrictRows()
    {
        QFETCH(QString, row);
        QFETCH(QString, shown);
        // The parse result is dereferenced unchecked, so the row texts in the table must be valid
        // JSON, including those meant to be refused for their types.
        const Json json = *parseJson(row);
        if (shown.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(RankingParseError, (void)TimerWeeklyRankingEntry::fromJson(json));
            return;
        }
        QCOMPARE(TimerWeeklyRankingEntry::fromJson(json).displayName(), shown);
    }

    // Breaks and last week's focus do not count; a student hidden from rankings and an
    // unlinked minor are on no board; the state board without a state is the caller's own.
    void theBoardsCountTheWeeksFocus()
    {
        LigaWorld w;
        QVERIFY(startRace(w));
        // If the break counted, rival1 would have 11799 s and lead; the 1800 s expected below
        // shows that neither it nor the Saturday session was added.
        QVERIFY(focus(w, w.rivals[1], 9999, "pausa"));
        QVERIFY(focus(w, w.rivals[1], 9000, "estudo", -30)); // Saturday before
        const QString hidden = w.session.signUp(LocalSession::email("oculto"));
        QVERIFY(w.credit(hidden, 10, QStringLiteral("oculto"), QStringLiteral("SP")));
        // The profile is changed before the focus is posted. With 7200 s this student would stand
        // first, ahead of rival0's hour, so a leak into the board would break the checks on the
        // first entry and on the size.
        QCOMPARE(w.session.control(QStringLiteral("user_profile"), Json{{"user_id", hidden}, {"show_in_rankings", false}}), 204);
        QVERIFY(focus(w, hidden, 7200));
        const QString minor = w.session.signUp(LocalSession::email("menor"));
        QVERIFY(w.credit(minor, 10, QStringLiteral("menor"), QStringLiteral("SP")));
        // Born in 2013, this student turns 13 in the clock's year, 2026. The same 7200 s would
        // again put the account at the top if it were counted.
        QCOMPARE(w.session.control(QStringLiteral("user_profile"), Json{{"user_id", minor}, {"birth_year", 2013}}), 204);
        QVERIFY(focus(w, minor, 7200));
        const QString carioca = w.session.signUp(LocalSession::email("carioca"));
        QVERIFY(w.credit(carioca, 10, QStringLiteral("carioca"), QStringLiteral("RJ")));
        // 600 s is less than the student's 1200 s, so this account is fourth in the country and
        // alone on the RJ board.
        QVERIFY(focus(w, carioca, 600));
        // The boards below are read as the student: isCurrentUser, the own position and the state
        // board asked without a state depend on who is signed in.
        QVERIFY(w.session.signIn(LocalSession::email("estudante")));

        const auto national = board(kNacional);
        QVERIFY(national);
        // The four are rival0, rival1, the student and the RJ account.
        QCOMPARE(national->entries.size(), size_t(4));
        QCOMPARE(national->entries[0].userId, w.rivals[0]);
        QCOMPARE(national->entries[0].totalSeconds, 3600);
        QCOMPARE(national->entries[1].totalSeconds, 1800);
        QCOMPARE(national->entries[3].username, QStringLiteral("carioca"));
        QVERIFY(national->currentUser && national->currentUser->isCurrentUser);
        QCOMPARE(national->currentUser->position, 3);
        // The week starts on Sunday 00:00 Brasília time, a day before the Monday that focus()
        // counts from.
        QCOMPARE(national->weekStart->toUTC(), QDateTime(QDate(2026, 3, 8), QTime(3, 0), Qt::UTC)); // the Sunday

        const auto own = board(kEstadual);
        QVERIFY(own);
        QCOMPARE(own->stateCode, QStringLiteral("SP"));
        QCOMPARE(own->entries.size(), size_t(3));
        const auto rio = board(kEstadual, QStringLiteral("RJ"));
        QCOMPARE(rio->entries.size(), size_t(1));
        // The student belongs to SP, so the RJ board carries no own row.
        QVERIFY(!rio->currentUser);
    }

    void refusedParametersAreNoBoard_data()
    {
        QTest::addColumn<QString>("scope");
        QTest::addColumn<QString>("state");
        QTest::newRow("unknown scope") << "mundo" << "";
        QTest::newRow("unknown state") << "estadual" << "XX";
        QTest::newRow("a state made of SQL") << "estadual" << "SP' OR 1=1 --";
    }
    void refusedParametersAreNoBoard()
    {
        QFETCH(QString, scope);
        QFETCH(QString, state);
        LigaWorld w;
        QVERIFY(startRace(w));
        // An empty table cell stands for no state at all, not for an empty state string.
        QVERIFY(!board(scope, state.isEmpty() ? std::nullopt : std::optional<QString>(state)));
        CacheService cache;
        // A refusal must also leave nothing stored under the service's prefix, or a later read
        // could be answered from it.
        auto keys = runTask(cache.getAllKeys());
        QVERIFY(keys.finished() && !keys.failed());
        for (const QString &key : keys.value())
            QVERIFY2(!key.startsWith(QStringLiteral("cache_timer_weekly")), qPrintable(key));
    }

    // A board lives 15 minutes for ordinary reads; a forced refresh within 30 s of its fetch
    // answers the copy (none once deleted); past 30 s it fetches.
    void readsReachTheBackendAsTheyShould_data()
    {
        QTest::addColumn<int>("afterSecs");
        QTest::addColumn<bool>("force");
        QTest::addColumn<bool>("invalidated");
        QTest::addColumn<int>("calls");
        QTest::addColumn<bool>("answered");
        // The lifetime is 900 s, so 600 s is answered from the copy and 960 s asks the backend
        // again.
        QTest::newRow("ordinary at 10 min") << 600 << false << false << 0 << true;
        QTest::newRow("ordinary at 16 min") << 960 << false << false << 1 << true;
        QTest::newRow("forced at 10 s") << 10 << true << false << 0 << true;
        // invalidateAll deletes the board but not its refresh stamp. The forced read is still held
        // back, finds no copy and comes back empty, while an ordinary read, as in the last row,
        // ignores the stamp and fetches.
        QTest::newRow("forced at 10 s after invalidateAll") << 10 << true << true << 0 << false;
        QTest::newRow("forced at 31 s") << 31 << true << false << 1 << true;
        QTest::newRow("ordinary after invalidateAll") << 10 << false << true << 1 << true;
    }
    void readsReachTheBackendAsTheyShould()
    {
        QFETCH(int, afterSecs);
        QFETCH(bool, force);
        QFETCH(bool, invalidated);
        QFETCH(int, calls);
        QFETCH(bool, answered);
        LigaWorld w;
        QVERIFY(startRace(w));
        QVERIFY(board(kNacional));
        if (invalidated)
            QVERIFY(runTask(TimerWeeklyRankingService::instance().invalidateAll()).finished());
        w.clock->advance(std::chrono::seconds(afterSecs));
        // Opened after the first read, so the count covers the second one alone.
        RequestLog log(w.session.backend());
        const auto second = board(kNacional, std::nullopt, force);
        QCOMPARE(log.count(kProcedure), calls);
        QCOMPARE(bool(second), answered);
    }

    void throttleSecondsAndTheSixHourFallback()
    {
        LigaWorld w;
        QVERIFY(startRace(w));
        QVERIFY(board(kNacional));
        // 19.5 s remain after this step and the service reports 19: the fraction is cut off, not
        // rounded up.
        w.clock->advance(10500ms);
        QCOMPARE(runTask(TimerWeeklyRankingService::instance().secondsUntilRefresh(kNacional)).value(), 19);
        w.clock->advance(20s);
        QCOMPARE(runTask(TimerWeeklyRankingService::instance().secondsUntilRefresh(kNacional)).value(), 0);
        // A refused refresh serves a copy up to six hours old: stamp the board again, age it.
        QVERIFY(board(kNacional, std::nullopt, true));
        CacheService cache;
        // The forced read above came 30.5 s after the first, so it fetched and the copy's age
        // starts there. Marking the key as refreshed renews the throttle without touching the
        // copy, which lets a forced read be refused while the copy is already old.
        w.clock->advance(5h);
        (void)runTask(cache.markRefreshed(TimerWeeklyRankingService::key(kNacional, std::nullopt)));
        RequestLog log(w.session.backend());
        QVERIFY(board(kNacional, std::nullopt, true));
        // The cached position uses the long limit too: at five hours the copy is far past the 15
        // minutes of an ordinary read and still gives the place.
        QCOMPARE(cachedPosition(kNacional), 3);
        // Five and two hours make seven, past the six-hour limit, so the refused read has nothing
        // to serve. The log still counts no call over both forced reads.
        w.clock->advance(2h);
        (void)runTask(cache.markRefreshed(TimerWeeklyRankingService::key(kNacional, std::nullopt)));
        QVERIFY(!board(kNacional, std::nullopt, true));
        QCOMPARE(log.count(kProcedure), 0);
        QVERIFY(!cachedPosition(kNacional));
    }

    // The state board asked without a state is stored under the state the reply names: the
    // stateless key never holds it, so such a read fetches every time and is never refused.
    void aStatelessStateBoardIsStoredUnderItsState()
    {
        LigaWorld w;
        QVERIFY(startRace(w));
        RequestLog log(w.session.backend());
        QVERIFY(board(kEstadual));
        QVERIFY(board(kEstadual));
        QCOMPARE(log.count(kProcedure), 2);
        // The missing state travels as an explicit null, and the backend picks the caller's own.
        QVERIFY(log.bodies(kProcedure).front().at("p_state_code").is_null());
        QCOMPARE(runTask(TimerWeeklyRankingService::instance().secondsUntilRefresh(kEstadual)).value(), 0);
        QCOMPARE(cachedPosition(kEstadual, QStringLiteral("SP")), 3);
        QVERIFY(!cachedPosition(kEstadual));
        QVERIFY(board(kEstadual, QStringLiteral("SP")));
        QCOMPARE(log.count(kProcedure), 2); // served from the stored copy
    }

    void cachedPositions_data()
    {
        QTest::addColumn<qint64>("ownSeconds"); // 0: no focus this week, no own row
        QTest::addColumn<bool>("invalidate");
        QTest::addColumn<int>("position");      // 0: none
        QTest::newRow("ranked third") << qint64(1200) << false << 3;
        QTest::newRow("no focus: no own row") << qint64(0) << false << 0;
        QTest::newRow("after invalidateAll") << qint64(1200) << true << 0;
    }
    void cachedPositions()
    {
        QFETCH(qint64, ownSeconds);
        QFETCH(bool, invalidate);
        QFETCH(int, position);
        LigaWorld w;
        QVERIFY(w.start({500, 400}, 100, QStringLiteral("SP")));
        // startRace() is not used because the student's focus varies by row and may be missing.
        QVERIFY(focus(w, w.rivals[0], 3600) && focus(w, w.rivals[1], 1800));
        if (ownSeconds > 0)
            QVERIFY(focus(w, w.uid, ownSeconds));
        // Opened before the fetches so that the achievement check they start in the background is
        // seen by the wait below.
        RequestLog log(w.session.backend());
        QVERIFY(board(kNacional));
        QVERIFY(board(kEstadual, QStringLiteral("SP")));
        // The national fetch with an own row starts the weekly focus achievement check.
        if (ownSeconds > 0)
            QTRY_VERIFY(log.count(QStringLiteral("trigger_achievement_check")) + log.count(QStringLiteral("trigger_achievement_checks")) > 0);
        if (invalidate)
            QVERIFY(runTask(TimerWeeklyRankingService::instance().invalidateAll()).finished());
        // Clearing drops the fetches above from the count, so the final zero speaks for the two
        // position reads.
        log.clear();
        const auto national = cachedPosition(kNacional);
        const auto state = cachedPosition(kEstadual, QStringLiteral("SP"));
        QCOMPARE(national.value_or(0), position);
        QCOMPARE(state.value_or(0), position);
        QCOMPARE(log.count(kProcedure), 0);
    }

    // The cached form reads back as the same board.
    void theCachedFormRoundTrips()
    {
        LigaWorld w;
        QVERIFY(startRace(w));
        const auto fetched = board(kEstadual, QStringLiteral("SP"));
        QVERIFY(fetched);
        const TimerWeeklyRankingData again = TimerWeeklyRankingData::fromJson(fetched->toJson());
        // Comparing the JSON forms alone would miss a field that toJson leaves out on both sides,
        // so the entry count and the week start are compared on the objects as well.
        QCOMPARE(again.toJson(), fetched->toJson());
        QCOMPARE(again.entries.size(), fetched->entries.size());
        QCOMPARE(again.weekStart, fetched->weekStart);
    }
};

#include "tst_weekly_ranking.moc"
KELVRA_TEST_CLASS(TestWeeklyRanking)
