// The hub's derived texts and states as tables: an ongoing item's state on the simulation
// clock (its server skew included) with its source, meta line and answered share; a
// finished item's subtitle (brief or not), status note and rounded score, its mobile
// row's line on a fixed clock in a zone with daylight saving, and which rows can be
// swiped away.

#include "core/utils/responsive.h"
#include "features/screens/simulations/models/simulation_clock.h"
#include "features/screens/simulations/widgets/home/sim_history_row_mobile.h"
#include "features/screens/simulations/widgets/home/sim_history_subtitle.h"
#include "features/screens/simulations/widgets/home/sim_ongoing_parts.h"
#include "features/screens/simulations/widgets/home/sim_ongoing_state.h"
#include "platform/async/clock.h"
#include "support/multi_test.h"
#include "support/scoped_time_zone.h"

#include <QTest>

using namespace kelvra;

namespace {

// The instant at which the ongoing-state test stands its clock. The start times in its table are
// offsets from this same value, so "20 s ahead" is exactly 20 seconds and doesn't depend on how
// long the test takes.
const QDateTime kNow(QDate(2026, 3, 9), QTime(15, 0), Qt::UTC);

// Sets just the three fields given and leaves the others at their defaults. That makes "no start
// time", "no olympiad name" or "no member count" the starting point, and a test fills in the
// fields its case needs.
SimulationListItem listItem(const QString &kind, const QString &status)
{
    SimulationListItem item;
    item.id = QStringLiteral("item-1");
    item.kind = kind;
    item.status = status;
    return item;
}

} // namespace

// The tests come in pairs: Qt Test calls the _data slot first, then the slot of the same name once
// for each row. The names and types in QFETCH must match the columns, and the values in a row must
// follow the order of the addColumn calls.
class TestSimHomeRows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The skew is static and outlives the test object. Qt Test runs this after each row, so the 30
    // s set by one row can't shift the clock of the next.
    void cleanup() { SimulationClock::reset(); }

    void ongoingStateFollowsTheSkewedClock_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("status");
        // Because -1 is taken for "no start time", a start one second in the past can't be written
        // here; the row for a passed start uses -10.
        QTest::addColumn<int>("startsInSeconds"); // -1: no start time
        QTest::addColumn<int>("skewSeconds");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("live");
        using K = OngoingState::Kind;
        QTest::newRow("handed in, waiting") << "room" << "submitted_waiting" << -1 << 0 << int(K::waitingResults) << false;
        QTest::newRow("started, start 20 s ahead") << "room" << "started" << 20 << 0 << int(K::starting) << true;
        // Same start as the row above, different answer: the local clock reads 15:00:00 and the
        // start is 15:00:20, but the skew puts the simulation clock at 15:00:30, so the exam
        // already runs.
        QTest::newRow("started, the server is 30 s ahead") << "room" << "started" << 20 << 30 << int(K::examRunning) << true;
        QTest::newRow("started, start passed") << "room" << "started" << -10 << 0 << int(K::examRunning) << true;
        QTest::newRow("solo in progress") << "simulation" << "in_progress" << -1 << 0 << int(K::examRunning) << true;
        QTest::newRow("room waiting for people") << "room" << "waiting" << -1 << 0 << int(K::roomWaiting) << false;
        // A simulation that was only created shares the state of a room that waits for people, and
        // neither counts as live.
        QTest::newRow("only created") << "simulation" << "created" << -1 << 0 << int(K::roomWaiting) << false;
    }
    void ongoingStateFollowsTheSkewedClock()
    {
        QFETCH(QString, kind);
        QFETCH(QString, status);
        QFETCH(int, startsInSeconds);
        QFETCH(int, skewSeconds);
        QFETCH(int, expected);
        QFETCH(bool, live);
        ScopedFixedClock clock(kNow);
        SimulationClock::setSkew(std::chrono::seconds(skewSeconds));
        SimulationListItem item = listItem(kind, status);
        if (startsInSeconds != -1)
            item.startedAt = kNow.addSecs(startsInSeconds);
        const OngoingState &state = OngoingState::of(item);
        QCOMPARE(int(state.kind), expected);
        QCOMPARE(state.live, live);
        // Nothing in the tile runs a timer: the same item read later is another state.
        if (expected == int(OngoingState::Kind::starting)) {
            // One second past the start: with 20 the clock goes to 15:00:21. The item stays
            // unchanged, so the new state can come from the clock alone.
            clock.advance(std::chrono::seconds(startsInSeconds + 1));
            QCOMPARE(int(OngoingState::of(item).kind), int(OngoingState::Kind::examRunning));
        }
    }

    // The line is source, question count, duration and mode, joined by " · ". Classic mode adds no
    // part. Durations drop what is zero: 5400 s gives "1h 30min", 7200 s gives "2h", 600 s gives
    // "10min".
    void sourceAndMetaLine_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("discipline"); // empty: none
        QTest::addColumn<QString>("olympiad");   // empty: none
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("meta");
        QTest::newRow("olympiad, classic") << "olympiad" << "" << "OBMEP" << 20 << 5400 << "classic" << "OBMEP · 20 questões · 1h 30min";
        // Two special cases in one row: without a short name the source falls back to the generic
        // "Olimpíada", and a count of 1 takes the singular "questão".
        QTest::newRow("no olympiad name, lightning") << "olympiad" << "" << "" << 1 << 600 << "lightning"
                                                     << "Olimpíada · 1 questão · 10min · Relâmpago";
        QTest::newRow("ENEM without an area") << "enem" << "" << "" << 45 << 7200 << "official" << "ENEM · 45 questões · 2h · Prova oficial";
        QTest::newRow("ENEM languages") << "enem" << "linguagens" << "" << 10 << 1800 << "classic" << "ENEM · Linguagens · 10 questões · 30min";
        // A key without a known label is shown as it came, so a new area would still appear in the
        // line. Compare "linguagens" above, which becomes "Linguagens".
        QTest::newRow("ENEM unknown area key") << "enem" << "artes" << "" << 10 << 1800 << "duel" << "ENEM · artes · 10 questões · 30min · Duelo";
    }
    void sourceAndMetaLine()
    {
        QFETCH(QString, type);
        QFETCH(QString, discipline);
        QFETCH(QString, olympiad);
        QFETCH(int, questions);
        QFETCH(int, seconds);
        QFETCH(QString, mode);
        QFETCH(QString, meta);
        SimulationListItem item = listItem(QStringLiteral("room"), QStringLiteral("waiting"));
        item.simulationType = type;
        // An empty column means that the field is left untouched, so the row tests an absent value
        // and not an empty text that was set.
        if (!discipline.isEmpty())
            item.discipline = discipline;
        if (!olympiad.isEmpty())
            item.olympiadShortName = olympiad;
        item.totalQuestions = questions;
        item.durationSeconds = seconds;
        item.mode = SimulationModeExt::parse(mode);
        QCOMPARE(simOngoingMeta(item), meta);
    }

    // 1 of 8 is 12.5 %, which must give 13; rounding halves to even would give 12. 25 of 20 would
    // be 125 % and is held at 100.
    void answeredShareRoundsHalvesAway_data()
    {
        QTest::addColumn<int>("answered");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("percent");
        QTest::newRow("7 of 20") << 7 << 20 << 35;
        QTest::newRow("1 of 3") << 1 << 3 << 33;
        QTest::newRow("2 of 3") << 2 << 3 << 67;
        QTest::newRow("1 of 8 is a half") << 1 << 8 << 13;
        QTest::newRow("more than the questions") << 25 << 20 << 100;
    }
    void answeredShareRoundsHalvesAway()
    {
        QFETCH(int, answered);
        QFETCH(int, total);
        QFETCH(int, percent);
        QCOMPARE(OngoingAnsweredBar::percent(answered, total), percent);
    }

    // The full text adds how the simulation was taken: "Solo" without a room code, "n na sala"
    // with one. The brief text leaves that part out. A duel shows its mode in place of the member
    // count, so there both texts are the same.
    void finishedSubtitleAndNote_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("code"); // empty: solo
        QTest::addColumn<int>("members"); // -1: absent
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("brief");
        QTest::addColumn<QString>("note");
        QTest::newRow("abandoned solo lightning") << "abandoned" << "lightning" << "" << -1 << "OBMEP · Relâmpago · Solo" << "OBMEP · Relâmpago"
                                                  << "Não entregue";
        QTest::newRow("classic room of 5") << "completed" << "classic" << "ABC123" << 5 << "OBMEP · 5 na sala" << "OBMEP" << "";
        // A room whose count is absent still gets the room part, with 0 as the number; the room
        // code decides between room and solo, not the count.
        QTest::newRow("room without a count") << "completed" << "classic" << "ABC123" << -1 << "OBMEP · 0 na sala" << "OBMEP" << "";
        QTest::newRow("duel room") << "expired" << "duel" << "ABC123" << 2 << "OBMEP · Duelo" << "OBMEP · Duelo" << "Tempo esgotado";
    }
    void finishedSubtitleAndNote()
    {
        QFETCH(QString, status);
        QFETCH(QString, mode);
        QFETCH(QString, code);
        QFETCH(int, members);
        QFETCH(QString, full);
        QFETCH(QString, brief);
        QFETCH(QString, note);
        SimulationListItem item = listItem(QStringLiteral("simulation"), status);
        item.olympiadShortName = QStringLiteral("OBMEP");
        item.mode = SimulationModeExt::parse(mode);
        if (!code.isEmpty())
            item.roomCode = code;
        if (members >= 0)
            item.roomMembersCount = members;
        QCOMPARE(simHistorySubtitle(item), full);
        QCOMPARE(simHistorySubtitle(item, true), brief);
        // A completed item has no note. value_or turns that into an empty string, which lets one
        // text column serve both cases.
        QCOMPARE(simHistoryStatusNote(item).value_or(QString()), note);
    }

    // Unlike the answered share, the score isn't held at 100: 104 stays 104.
    void scoreRoundsHalvesAway_data()
    {
        QTest::addColumn<double>("score");
        QTest::addColumn<int>("shown");
        QTest::newRow("69.5") << 69.5 << 70;
        QTest::newRow("39.4") << 39.4 << 39;
        QTest::newRow("none") << 0.0 << 0;
        QTest::newRow("104") << 104.0 << 104;
    }
    void scoreRoundsHalvesAway()
    {
        QFETCH(double, score);
        QFETCH(int, shown);
        SimulationListItem item = listItem(QStringLiteral("simulation"), QStringLiteral("completed"));
        item.finalScore = score;
        QCOMPARE(simHistoryScore(item), shown);
    }

    // The day words follow calendar dates. New York put its clocks forward on 8 March 2026, so
    // from 00:30 that day to 00:10 on the 9th only 22 h 40 min pass, and even midnight to midnight
    // is 23 h. Counting whole 24-hour periods would give 0 and "hoje" where "ontem" is right.
    void mobileRowLineAndSwipe_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QDateTime>("completed"); // New York local time
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("swipes");
        QTest::newRow("abandoned solo, yesterday across the change")
            << "simulation" << "abandoned" << QDateTime(QDate(2026, 3, 8), QTime(0, 30)) << "OBMEP · Relâmpago · ontem · Não entregue" << true;
        // 08:00 is later than the clock's 00:10 on the same date, so "hoje" rests on the date and
        // not on the hours passed.
        QTest::newRow("completed solo, today") << "simulation" << "completed" << QDateTime(QDate(2026, 3, 9), QTime(8, 0))
                                               << "OBMEP · Relâmpago · hoje" << true;
        QTest::newRow("a room is never deleted") << "room" << "completed" << QDateTime(QDate(2026, 3, 2), QTime(8, 0))
                                                 << "OBMEP · Relâmpago · 2 mar" << false;
    }
    void mobileRowLineAndSwipe()
    {
        QFETCH(QString, kind);
        QFETCH(QString, status);
        QFETCH(QDateTime, completed);
        QFETCH(QString, line);
        QFETCH(bool, swipes);
        // The zone must be set before the next line, which reads 00:10 as local time: under New
        // York summer time that is 04:10 UTC. With another zone in force the clock would stand at
        // a different instant.
        test::ScopedTimeZone zone("America/New_York");
        ScopedFixedClock clock(QDateTime(QDate(2026, 3, 9), QTime(0, 10), Qt::LocalTime).toUTC());
        SimulationListItem item = listItem(kind, status);
        item.olympiadShortName = QStringLiteral("OBMEP");
        item.mode = SimulationMode::lightning;
        // The table is filled before the New York zone is in force. Building the value again from
        // its bare date and time makes it mean that wall-clock time in New York, whatever zone the
        // machine uses.
        item.completedAt = QDateTime(completed.date(), completed.time(), Qt::LocalTime);
        SimHistoryRowMobile row(Responsive::forWidth(390), item, [] {});
        QCOMPARE(row.detailLine(), line);
        // A null swipe means that the row can't be swiped away. The item's own rule is checked
        // against the same column, so the widget and the model can't drift apart unnoticed.
        QCOMPARE(row.swipe() != nullptr, swipes);
        QCOMPARE(item.isDeletable(), swipes);
    }
};

KELVRA_TEST_CLASS(TestSimHomeRows)
#include "tst_sim_home_rows.moc"
