// The rows of the simulations hub and the short-lived cache of their first pages: status
// texts, resume and history routes, deletion and titles from the row's kind and status
// (a starting room turning started on the server-corrected clock), rows that fail the
// page, and the cache's freshness on a fixed clock.

#include "features/screens/simulations/models/simulation_clock.h"
#include "features/screens/simulations/models/simulation_list_item.h"
#include "core/models/simulation_parse_error.h"
#include "features/screens/simulations/services/simulation_list_cache.h"
#include "platform/async/clock.h"
#include "simulation_test_support.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;
using namespace std::chrono_literals;

namespace {

// Takes the text through UTF-8, which keeps accented titles intact. The text must be valid JSON. A
// SimulationParseError from fromJson passes through to the caller, and mistypedRowsFail depends on
// that.
SimulationListItem listRow(const QString &json)
{
    return SimulationListItem::fromJson(parseJson(json.toUtf8()).value());
}

// A fixed instant in UTC, so the tests that hold the clock at it do not depend on the time zone of
// the machine.
const QDateTime kNow = QDateTime::fromString(QStringLiteral("2026-06-01T12:00:00Z"), Qt::ISODate);

// A page with one row and a total of 1. The row has an id and otherwise default values, so a cache
// test recognises a page by that id.
SimulationListResult pageOf(const char *id)
{
    return SimulationListResult{{listRow(QStringLiteral(R"({"id":"%1"})").arg(QLatin1String(id)))}, 1};
}

} // namespace

// The row tests parse a small JSON row and compare what the item derives from it. The cache tests
// put pages into the shared cache under a fixed clock and move that clock. Clock, server
// correction and cache are all process-wide, so cleanup() resets them after each row.
class TestSimulationListItems : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        Clock::reset();
        // A correction learned through observe() would otherwise shift the start times seen by the
        // rows that follow.
        SimulationClock::reset();
        SimulationListCache::instance().clearMemory();
    }

    void derivedValues_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("history"); // "-" for none
        QTest::addColumn<bool>("ongoing");
        QTest::addColumn<bool>("navigable");
        QTest::addColumn<bool>("deletable");
        // For a row of kind room its own id goes into the route: r1 gives /simulations/room/r1.
        // The personal rows further down use room_id instead.
        QTest::newRow("lobby") << R"({"id":"r1","kind":"room","status":"waiting"})" << "Aguardando início"
                               << "/simulations/room/r1" << "-" << true << true << false;
        // The marks are added when both numbers are known: 3 answered of 10 questions. The next
        // two rows take away one number each and lose the whole suffix, not half of it.
        QTest::newRow("exam with marks") << R"({"id":"r1","kind":"room","status":"started","started_at":"2026-06-01T11:00:00Z",
                                              "my_answered":3,"total_questions":10})"
                                         << "Prova em andamento · 3 de 10 marcadas" << "/simulations/exam/r1" << "-" << true
                                         << true << false;
        QTest::newRow("exam, count unknown") << R"({"id":"r1","kind":"room","status":"started","total_questions":10})"
                                             << "Prova em andamento" << "/simulations/exam/r1" << "-" << true << true << false;
        QTest::newRow("exam without questions") << R"({"id":"r1","kind":"room","status":"started","my_answered":2})"
                                                << "Prova em andamento" << "/simulations/exam/r1" << "-" << true << true << false;
        QTest::newRow("handed in, others answer") << R"({"id":"r1","kind":"room","status":"submitted_waiting"})"
                                                  << "Aguardando resultados" << "/simulations/waiting-results/r1" << "-" << true
                                                  << true << false;
        // No kind is given, so the row counts as a personal simulation. Without a room there is no
        // page to resume, so it leads back to the hub and is ongoing without being navigable.
        QTest::newRow("personal, no room, in progress") << R"({"id":"s1","status":"in_progress"})" << "Em andamento"
                                                        << "/simulations" << "-" << true << false << false;
        // The route takes r9 from room_id, not s1 from id, since the page belongs to the room.
        QTest::newRow("personal with a room, created") << R"({"id":"s1","status":"created","room_id":"r9"})"
                                                       << "Aguardando início" << "/simulations/room/r9" << "-" << true << true
                                                       << false;
        // A finished simulation without a room leads to the general history. With a room, as in
        // the next row, the room id is appended.
        QTest::newRow("completed personal, no room") << R"({"id":"s1","status":"completed"})" << "Concluído" << "/simulations"
                                                     << "/simulations/history" << false << false << true;
        QTest::newRow("completed personal with room") << R"({"id":"s1","status":"completed","room_id":"r9"})" << "Concluído"
                                                      << "/simulations/room/r9" << "/simulations/history/r9" << false << false
                                                      << true;
        // Same status as the row above, but of kind room: it has a history and still cannot be
        // deleted.
        QTest::newRow("completed room row") << R"({"id":"r1","kind":"room","status":"completed"})" << "Concluído"
                                            << "/simulations/room/r1" << "/simulations/history/r1" << false << false << false;
        // Expired is treated as an end, just like completed: there is a history, nothing to
        // resume, and a personal row can be deleted.
        QTest::newRow("expired personal") << R"({"id":"s1","status":"expired","room_id":"r9"})" << "Tempo esgotado"
                                          << "/simulations/room/r9" << "/simulations/history/r9" << false << false << true;
        QTest::newRow("abandoned personal") << R"({"id":"s1","status":"abandoned"})" << "Abandonado" << "/simulations"
                                            << "/simulations/history" << false << false << true;
        // The same status as in the handed-in row, but here the row is personal. The status means
        // nothing for that kind, so the label shows it raw and every flag is false.
        QTest::newRow("room statuses need a room") << R"({"id":"s1","status":"submitted_waiting","room_id":"r9"})"
                                                   << "submitted_waiting" << "/simulations/room/r9" << "-" << false << false
                                                   << false;
        // An unknown status does not fail the row. It is shown as it came and opens no action,
        // though a room route is still given.
        QTest::newRow("unknown status shown raw") << R"({"id":"r1","kind":"room","status":"paused"})" << "paused"
                                                  << "/simulations/room/r1" << "-" << false << false << false;
        // Being completed is not enough for deletion: a kind other than the personal one is
        // refused, and its id is not used for any route.
        QTest::newRow("other kind is not deletable") << R"({"id":"x1","kind":"duel","status":"completed"})" << "Concluído"
                                                     << "/simulations" << "/simulations/history" << false << false << false;
    }
    void derivedValues()
    {
        QFETCH(QString, row);
        QFETCH(QString, label);
        QFETCH(QString, route);
        QFETCH(QString, history);
        QFETCH(bool, ongoing);
        QFETCH(bool, navigable);
        QFETCH(bool, deletable);
        const SimulationListItem item = listRow(row);
        QCOMPARE(item.statusLabel(), label);
        QCOMPARE(item.targetRoute(), route);
        QCOMPARE(item.historyRoute().value_or(QStringLiteral("-")), history);
        // The flag and the optional route must agree, so the flag is checked against the same
        // column and not against one of its own.
        QCOMPARE(item.isHistoryNavigable(), history != QLatin1String("-"));
        QCOMPARE(item.isOngoing(), ongoing);
        QCOMPARE(item.isNavigable(), navigable);
        QCOMPARE(item.isDeletable(), deletable);
    }

    void startingRoomTurnsStartedOnTheServerClock()
    {
        ScopedFixedClock clock(kNow);
        // The device runs a minute behind the server; the start is 20 s ahead of the server.
        SimulationClock::observe(kNow.addSecs(60));
        // The reply already says started, but its start lies 80 s after kNow while the corrected
        // server clock stands at 60 s. The status alone therefore does not make the room started.
        const SimulationListItem item =
            listRow(QStringLiteral(R"({"id":"r1","kind":"room","status":"started","started_at":"%1","my_answered":4,
                                      "total_questions":10})")
                        .arg(kNow.addSecs(80).toString(Qt::ISODate)));
        // Starting and started exclude each other, and a starting room already counts as ongoing.
        // The route follows the same split: the lobby before the start, the exam after it.
        QVERIFY(item.isStartingRoom() && item.isOngoing() && !item.isStartedRoom());
        QCOMPARE(item.statusLabel(), u"Iniciando em 30s...");
        QCOMPARE(item.targetRoute(), u"/simulations/room/r1");
        // Server time goes from 60 s to 81 s, one second past the start at 80 s. The item is const
        // and is not parsed again, so its answers are worked out from the clock at each call.
        clock.advance(21s);
        QVERIFY(item.isStartedRoom() && !item.isStartingRoom());
        QCOMPARE(item.statusLabel(), u"Prova em andamento · 4 de 10 marcadas");
        QCOMPARE(item.targetRoute(), u"/simulations/exam/r1");
    }

    void titlesAndScores_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("score");
        // The outer blanks go and the first letter is raised, but the rest is left alone: lowering
        // it would spoil "OBMEP".
        QTest::newRow("first letter up, rest kept") << R"({"id":"a","title":"  simulado OBMEP ","total_questions":10,"total_correct":7})"
                                                    << "Simulado OBMEP" << "7/10";
        // The first letter is not ASCII, so raising it needs Unicode rules. A missing count of
        // correct answers reads as 0 once the total is known, which gives 0/5.
        QTest::newRow("accented first letter") << R"({"id":"a","title":"ótica","total_questions":5})" << "Ótica" << "0/5";
        // A title made of blanks counts as missing, so the olympiad's short name takes its place.
        // Without a total there is no score.
        QTest::newRow("blank title: the short name") << R"({"id":"a","title":"   ","olympiad_short_name":"OBF"})" << "OBF" << "-";
        // Three correct answers without a total still give "-", because the score needs something
        // to be counted against.
        QTest::newRow("nothing: Simulado") << R"({"id":"a","total_correct":3})" << "Simulado" << "-";
    }
    void titlesAndScores()
    {
        QFETCH(QString, row);
        QFETCH(QString, title);
        QFETCH(QString, score);
        const SimulationListItem item = listRow(row);
        QCOMPARE(item.displayTitle(), title);
        QCOMPARE(item.scoreLabel(), score);
    }

    void readsEveryKey()
    {
        // One row with a value for many keys, some deliberately odd: fractions in whole-number
        // keys, a date that is not a date, and nulls for the olympiad keys, which are accepted.
        const SimulationListItem item = listRow(QStringLiteral(
            R"({"id":"s1","kind":"simulation","title":"t","status":"completed","room_id":"r1","total_questions":10.9,
                "total_correct":-3.7,"final_score":72.5,"duration_seconds":1800,"started_at":"2026-06-01T09:00:00-03:00",
                "completed_at":"not a date","created_at":true,"simulation_type":"enem","discipline":"matematica",
                "room_code":"ABC234","room_max_members":4,"room_members_count":3,"is_host":true,"mode":"lightning",
                "color":"blue","icon":"star","medal":"gold","type":"multiplayer","time_spent_seconds":600,
                "olympiad_id":null,"olympiad_name":null,"olympiad_slug":null,"room_status":"finished"})"));
        // Fractions are cut toward zero: 10.9 becomes 10 and, on the next line, -3.7 becomes -3.
        // Rounding would give 11 and -4.
        QCOMPARE(item.totalQuestions, 10);
        QCOMPARE(item.totalCorrect, -3);
        QCOMPARE(item.finalScore, 72.5);
        QCOMPARE(item.durationSeconds, 1800);
        // Kept as it came: the offset the server wrote.
        QCOMPARE(item.startedAt->offsetFromUtc(), -3 * 3600);
        // 09:00 at an offset of -03:00 is 12:00 in UTC, so keeping the offset does not change the
        // instant.
        QCOMPARE(item.startedAt->toUTC(), QDateTime::fromString(QStringLiteral("2026-06-01T12:00:00Z"), Qt::ISODate));
        // An unreadable date and a boolean in a date key leave the date absent. This is milder
        // than the text and number keys of mistypedRowsFail, which reject the row.
        QVERIFY(!item.completedAt && !item.createdAt);
        QVERIFY(item.isEnem() && item.isHost);
        QCOMPARE(item.mode, SimulationMode::lightning);
        QCOMPARE(item.roomMembersCount.value_or(0), 3);
        QCOMPARE(item.medal.value_or(""), u"gold");

        // Only an id and an unknown mode are given. The mode falls back to classic instead of
        // failing, and the other fields show their defaults.
        const SimulationListItem defaults = listRow(QStringLiteral(R"({"id":"s2","mode":"unheard-of"})"));
        QCOMPARE(defaults.kind, u"simulation");
        QCOMPARE(defaults.status, u"waiting");
        QCOMPARE(defaults.durationSeconds, 3600);
        QCOMPARE(defaults.simulationType, u"olympiad");
        QCOMPARE(defaults.mode, SimulationMode::classic);
        // An absent my_answered stays absent and does not become 0. The status text relies on this
        // to leave the marks out when the count is unknown.
        QVERIFY(!defaults.isHost && !defaults.myAnswered && !defaults.roomId);
    }

    void mistypedRowsFail_data()
    {
        QTest::addColumn<QString>("row");
        // The id is the one key that a row cannot do without: the tests above parse rows that have
        // little else.
        QTest::newRow("no id") << R"({"title":"x"})";
        QTest::newRow("id a number") << R"({"id":5})";
        QTest::newRow("title a number") << R"({"id":"a","title":3})";
        // Numbers, texts and flags are not converted into one another: "10" is refused where a
        // number is expected, although it could be read as one.
        QTest::newRow("count as text") << R"({"id":"a","total_questions":"10"})";
        QTest::newRow("score as text") << R"({"id":"a","final_score":"7.5"})";
        QTest::newRow("host as text") << R"({"id":"a","is_host":"true"})";
        QTest::newRow("mode a number") << R"({"id":"a","mode":1})";
        // This key and the two below are type-checked as well, even though the row names call them
        // unkept. A wrong type there still fails the row.
        QTest::newRow("unkept type a number") << R"({"id":"a","type":1})";
        QTest::newRow("unkept time as text") << R"({"id":"a","time_spent_seconds":"60"})";
        QTest::newRow("unkept room status a list") << R"({"id":"a","room_status":[]})";
        // Valid JSON, but a bare text, so the failure comes from the shape of the row and not from
        // the JSON parser.
        QTest::newRow("not an object") << R"("a")";
    }
    void mistypedRowsFail()
    {
        QFETCH(QString, row);
        // Passes on this exception type alone. A row accepted without an exception fails the test
        // too.
        QVERIFY_THROWS_EXCEPTION(SimulationParseError, listRow(row));
    }

    void cacheFreshness_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("age");
        QTest::addColumn<bool>("kept");
        // The limit is inclusive: a page exactly 300 s old is still given out, one of 301 s is
        // not. The ongoing list follows the same rule with 30 and 31.
        QTest::newRow("finished at 300 s") << "finished" << 300 << true;
        QTest::newRow("finished at 301 s") << "finished" << 301 << false;
        QTest::newRow("ongoing at 30 s") << "ongoing" << 30 << true;
        QTest::newRow("ongoing at 31 s") << "ongoing" << 31 << false;
        // A key outside the two named groups gets the long life, so the short one is the exception
        // made for "ongoing".
        QTest::newRow("another key lives 300 s") << "weekly" << 300 << true;
    }
    void cacheFreshness()
    {
        QFETCH(QString, key);
        QFETCH(int, age);
        QFETCH(bool, kept);
        ScopedFixedClock clock(kNow);
        auto &cache = SimulationListCache::instance();
        // The page is stamped with the fixed clock's time, so its age below is exactly the seconds
        // advanced.
        cache.put(key, pageOf("s1"));
        clock.advance(std::chrono::seconds(age));
        const auto page = cache.get(key);
        QCOMPARE(page.has_value(), kept);
        // The optional is empty in the other rows and must not be followed there.
        if (kept) {
            QCOMPARE(page->data.at(0).id, u"s1");
            QCOMPARE(page->total.value_or(0), 1);
        }
        // A dropped entry stays gone when the clock is turned back.
        clock.advance(-std::chrono::seconds(age));
        // With 301 s, the clock is now back at the time of the put, so an entry that was merely
        // hidden would look fresh again. It stays absent because the late read removed it.
        QCOMPARE(cache.get(key).has_value(), kept);
    }

    void putReplacesAndStampsAgain()
    {
        ScopedFixedClock clock(kNow);
        auto &cache = SimulationListCache::instance();
        cache.put(QStringLiteral("ongoing"), pageOf("old"));
        clock.advance(25s);
        cache.put(QStringLiteral("ongoing"), pageOf("new"));
        // The clock now stands 50 s after the first put and 25 s after the second. The list lives
        // 30 s, so it is found only if the second put renewed the stamp along with the page.
        clock.advance(25s);
        QCOMPARE(cache.get(QStringLiteral("ongoing"))->data.at(0).id, u"new");
    }

    void finishingEmptiesOnlyTheTwoGroups()
    {
        ScopedFixedClock clock(kNow);
        auto &cache = SimulationListCache::instance();
        // "weekly" is the control: it shows that finishing a simulation drops the two groups by
        // name and does not empty the whole cache.
        for (const char *key : {"ongoing", "finished", "weekly"})
            cache.put(QLatin1String(key), pageOf(key));
        cache.onSimulationFinished();
        QVERIFY(!cache.get(QStringLiteral("ongoing")) && !cache.get(QStringLiteral("finished")));
        QVERIFY(cache.get(QStringLiteral("weekly")));
        // The full clearing, in contrast, takes the remaining key as well.
        cache.clearMemory();
        QVERIFY(!cache.get(QStringLiteral("weekly")));
    }

    // Answers saved in a running exam move the ongoing card's "N de M marcadas": that list
    // goes (and the hub hears of it), the finished one stays.
    void savedAnswersDropTheOngoingList()
    {
        ScopedFixedClock clock(kNow);
        auto &cache = SimulationListCache::instance();
        for (const char *key : {"ongoing", "finished"})
            cache.put(QLatin1String(key), pageOf(key));
        int drops = 0;
        const QMetaObject::Connection heard = connect(&cache, &SimulationListCache::pagesDropped, this, [&drops] { ++drops; });
        cache.onAnswersSaved();
        // The lambda holds a reference to a local counter while the cache lives on after this
        // function, so the connection must end here. It is cut before the checks, because a
        // failing one returns early.
        disconnect(heard);
        // The connection is direct, so the signal has been counted by the time onAnswersSaved()
        // returns. One call gives one signal, not one per stored page.
        QCOMPARE(drops, 1);
        QVERIFY(!cache.get(QStringLiteral("ongoing")));
        QVERIFY(cache.get(QStringLiteral("finished")));
        cache.clearMemory();
    }
};

KELVRA_TEST_CLASS(TestSimulationListItems)
#include "tst_simulation_list_items.moc"
