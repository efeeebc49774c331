// The focus answers' lenient readers and records: the JSON readers on mistyped values, the
// cockpit and dashboard fixtures (one with a mistyped rival), the XP rule, the race and
// goal computations, the race line at a place a newer board read gave, query keys, and the gap-free series across month ends, a leap day
// and a daylight-saving change.

#include "features/screens/timer/models/focus_cockpit.h"
#include "features/screens/timer/models/focus_dashboard.h"
#include "features/screens/timer/models/focus_json.h"
#include "features/screens/timer/widgets/timer_screen_panels.h"
#include "support/json_metatype.h"
#include "support/multi_test.h"
#include "support/test_paths.h"

#include <QFile>
#include <QTest>
#include <QTimeZone>

using namespace kelvra;

// Qt Test keeps the data columns in QVariant, so this type has to be known to the meta-type system
// before focusDateReadsDatesAndZonedTimes can declare a column of it and fetch it back.
Q_DECLARE_METATYPE(std::optional<QDate>)

namespace {
// A file that does not open and a text that does not parse both come back as a null Json. A
// fixture that is renamed or broken therefore shows up in the comparisons of the test that uses
// it, not here.
Json recordsFixture(const char *name)
{
    QFile file(test::sourcePath(u"tests/app/features/screens/timer/data/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return Json();
    return parseJson(file.readAll()).value_or(Json());
}

// A literal that does not parse becomes a null Json without any message, so a typo in a raw string
// looks like a reader that found nothing.
Json recordsJson(const char *text)
{
    return parseJson(QByteArray(text)).value_or(Json());
}

// A dashboard answer with only a range, as the series tests need it.
FocusDashboard dashboardOfRange(const char *from, const char *to, const char *grain, Json series = Json::array())
{
    // The answer holds a range and a series and nothing else. The totals, records and heatmap are
    // absent, and the series is an empty list unless the caller gives one.
    return FocusDashboard::fromJson(Json{{"range", {{"from", from}, {"to", to}, {"grain", grain}}}, {"series", series}});
}
} // namespace

// Qt Test runs a slot once for each row of the slot of the same name ending in _data, and once
// when there is no such slot. The class is declared in a .cpp file, so the .moc include at the end
// is what brings in its meta-object code.
class TestFocusRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void focusIntReadsAnyValue_data();
    void focusIntReadsAnyValue();
    void focusDateReadsDatesAndZonedTimes_data();
    void focusDateReadsDatesAndZonedTimes();
    void milestones_data();
    void milestones();
    void listsKeepOnlyMaps();
    void cockpitFixtureReadsLeniently();
    void aMistypedRivalMakesTheCockpitUnreadable();
    void rivalHandles_data();
    void rivalHandles();
    void raceAndGoalComputations();
    void raceLineAtTheHeldPlace_data();
    void raceLineAtTheHeldPlace();
    void xpRule_data();
    void xpRule();
    void queryParamsAndKeys();
    void dashboardFixtureReadsLeniently();
    void aNonTextActivityMakesTheDashboardUnreadable();
    void denseSeries_data();
    void denseSeries();
    void denseSeriesAcrossADaylightSavingChange();
    void comparisonAndEmptiness_data();
    void comparisonAndEmptiness();
};

void TestFocusRecords::focusIntReadsAnyValue_data()
{
    QTest::addColumn<Json>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("integer") << Json(7) << 7;
    // The fraction is dropped, not rounded: 12.9 gives 12, where rounding would give 13. The next
    // row shows the same for negatives, -3 and not -4.
    QTest::newRow("real truncates") << Json(12.9) << 12;
    QTest::newRow("negative real truncates toward zero") << Json(-3.7) << -3;
    QTest::newRow("integral text") << Json("42") << 42;
    // A text counts when the whole of it is an integer. "4.2" does not become 4 by way of a real,
    // it falls to 0 like a word does.
    QTest::newRow("decimal text") << Json("4.2") << 0;
    QTest::newRow("word") << Json("muito") << 0;
    // A boolean is not taken as a number, so true gives 0 and not the 1 that a plain conversion
    // would give.
    QTest::newRow("true") << Json(true) << 0;
    QTest::newRow("null") << Json(nullptr) << 0;
    QTest::newRow("object") << Json::object() << 0;
    // 1e30 does not fit an int, and converting an out-of-range real is undefined in C++, so the
    // reader has to limit the value before it converts.
    QTest::newRow("huge real is capped") << Json(1e30) << std::numeric_limits<int>::max();
}

void TestFocusRecords::focusIntReadsAnyValue()
{
    QFETCH(Json, value);
    QFETCH(int, expected);
    QCOMPARE(focusInt(value), expected);
}

void TestFocusRecords::focusDateReadsDatesAndZonedTimes_data()
{
    QTest::addColumn<Json>("value");
    QTest::addColumn<std::optional<QDate>>("expected");
    QTest::newRow("plain date") << Json("2025-03-09") << std::optional<QDate>(QDate(2025, 3, 9));
    QTest::newRow("plain date-time keeps its fields") << Json("2025-03-09T23:30:00") << std::optional<QDate>(QDate(2025, 3, 9));
    // 23:30 at -03:00 is 02:30 UTC on the 10th. Taking the UTC date would name the wrong day.
    QTest::newRow("an offset names its Brasília day") << Json("2025-03-09T23:30:00-03:00") << std::optional<QDate>(QDate(2025, 3, 9));
    // Still the same day after the shift: 23:59:59.999 in UTC is 20:59:59.999 in Brasília.
    QTest::newRow("Z before midnight") << Json("2025-03-09T23:59:59.999Z") << std::optional<QDate>(QDate(2025, 3, 9));
    // 02:52 in UTC is 23:52 of the day before in Brasília: a session's "at" names that day.
    QTest::newRow("Z after midnight, Brasília still the day before") << Json("2025-03-10T02:52:00Z") << std::optional<QDate>(QDate(2025, 3, 9));
    // Three hours back from 03:00 UTC is exactly 00:00 on the 10th, the first instant that belongs
    // to the new day.
    QTest::newRow("Z at Brasília midnight") << Json("2025-03-10T03:00:00Z") << std::optional<QDate>(QDate(2025, 3, 10));
    QTest::newRow("leap day") << Json("2024-02-29") << std::optional<QDate>(QDate(2024, 2, 29));
    // 2025 is not a leap year. The result is no date, not a roll over to 1 March.
    QTest::newRow("no such day") << Json("2025-02-29") << std::optional<QDate>();
    QTest::newRow("empty text") << Json("") << std::optional<QDate>();
    QTest::newRow("word") << Json("ontem") << std::optional<QDate>();
    // The digits spell a date, but a JSON number is not a text and gives none.
    QTest::newRow("number") << Json(20250309) << std::optional<QDate>();
    QTest::newRow("null") << Json(nullptr) << std::optional<QDate>();
}

void TestFocusRecords::focusDateReadsDatesAndZonedTimes()
{
    QFETCH(Json, value);
    QFETCH(std::optional<QDate>, expected);
    QCOMPARE(focusDate(value), expected);
    // An instant reads the same texts, converted to local time.
    if (expected && value.get<std::string>().size() > 10) {
        // A plain date has exactly ten characters, so the rows that come here carry a time. The
        // test of expected stands first in the condition because the number and null rows would
        // throw on the conversion to a string, and those rows expect no date.
        const auto instant = focusInstant(value);
        QVERIFY(instant);
        // The kind of time is compared and not its clock fields, which would differ with the zone
        // of the machine that runs the test.
        QCOMPARE(instant->timeSpec(), Qt::LocalTime);
    }
}

void TestFocusRecords::milestones_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<int>("milestone");
    // 50 hours are 50 × 3600 = 180,000 seconds. One second less has reached no milestone, which is
    // told as 0.
    QTest::newRow("just under 50 h") << qint64(179'999) << 0;
    QTest::newRow("50 h") << qint64(180'000) << 50;
    // 250 hours are 900,000 seconds, so this is one second short and the answer stays at the
    // milestone below, 100.
    QTest::newRow("between 100 and 250 h") << qint64(899'999) << 100;
    QTest::newRow("2000 h") << qint64(7'200'000) << 2000;
    // 10,000,000 seconds are about 2,777 hours. Past the highest milestone the answer stays at
    // 2000.
    QTest::newRow("beyond the last") << qint64(10'000'000) << 2000;
}

void TestFocusRecords::milestones()
{
    QFETCH(qint64, seconds);
    QFETCH(int, milestone);
    QCOMPARE(focusMilestoneReached(seconds), milestone);
}

void TestFocusRecords::listsKeepOnlyMaps()
{
    // Six entries go in and the two maps come out in their order, so the second result is the one
    // with "b". The number, the null, the text and the nested list are dropped without an error.
    const std::vector<Json> maps = focusList(recordsJson(R"([{"a": 1}, 2, null, "x", {"b": 2}, [1]])"));
    QCOMPARE(maps.size(), size_t(2));
    QCOMPARE(readInt(maps[1], "b"), 2);
    // A value of the wrong outer shape gives an empty result, in both directions: a map read as a
    // list, and a list read as a map.
    QVERIFY(focusList(recordsJson(R"({"a": 1})")).empty());
    QVERIFY(focusMap(recordsJson("[1, 2]")).empty());
}

void TestFocusRecords::cockpitFixtureReadsLeniently()
{
    // The fixture mixes good values with odd ones, and one call has to read them together. The
    // checks below go block by block: today, week, records, race, last week.
    const FocusCockpit c = FocusCockpit::fromJson(recordsFixture("focus_cockpit.json"));
    QCOMPARE(c.today.day, QDate(2025, 3, 10));
    QCOMPARE(c.today.focusSeconds, 5400);
    QCOMPARE(c.today.breakSeconds, 600);
    QCOMPARE(c.today.items.size(), size_t(2));
    QCOMPARE(c.today.items[0].id, QStringLiteral("17"));
    QCOMPARE(c.today.items[0].activity, QStringLiteral("estudo"));
    // The expected start is built in UTC and then converted, so the comparison holds in whatever
    // zone the test runs.
    QCOMPARE(c.today.items[0].startedAt, QDateTime(QDate(2025, 3, 10), QTime(12, 0), Qt::UTC).toLocalTime());
    QCOMPARE(c.today.items[1].activity, QStringLiteral("treino"));
    QVERIFY(c.today.items[1].startedAt.isValid()); // absent: now

    // The days are compared as a whole vector, so their number and order matter as well as the one
    // value that is not zero.
    QCOMPARE(c.week.days, (std::vector<int>{5400, 0, 0, 0, 0, 0, 0}));
    QVERIFY(!c.week.bonusPaid); // the text "true" is not the JSON value true
    QCOMPARE(c.week.goalMinutes, 600);

    QVERIFY(!c.records.bestDay); // 0 seconds: no record whatever its date
    // A record is its seconds together with its date, and both have to match. 36,000 seconds are
    // ten hours.
    QCOMPARE(c.records.bestWeek, (FocusRecord{36000, QDate(2025, 3, 3)}));
    // 23:30 in Brasília on the 5th: that study day, not the UTC date.
    QCOMPARE(c.records.longestSession, (FocusRecord{7200, QDate(2025, 3, 5)}));
    QCOMPARE(c.records.bestStreakDays, 6);
    QVERIFY(!c.records.bestPosition); // an empty block: never ranked
    QCOMPARE(c.records.weeksRanked, 3);
    QCOMPARE(c.records.podiums, 0);
    QCOMPARE(c.records.firstDay, std::optional<QDate>(QDate(2025, 1, 15)));

    QCOMPARE(c.race.participants, 12);
    // 0 and no value are different answers here: a position that is present but unreadable gives
    // 0, while a missing one gives an empty optional, as the last check of this test shows.
    QCOMPARE(c.race.position, std::optional<int>(0)); // a text that is not a number
    QVERIFY(!c.race.behind);
    QCOMPARE(c.race.podium.size(), size_t(2)); // the empty entry is skipped
    QVERIFY(!c.race.podium[0].isMe);           // 1 is not true
    QVERIFY(c.race.podium[1].isMe);
    QVERIFY(c.lastWeek);
    // The block for last week exists without a position. The count of participants is read on its
    // own and does not depend on it.
    QVERIFY(!c.lastWeek->position);
    QCOMPARE(c.lastWeek->participants, std::optional<int>(9));

    // An empty position block without its key reads as position 0, not as never ranked.
    QCOMPARE(FocusRecords::fromJson(recordsJson(R"({"best_position": {"participants": 4}})")).bestPosition, std::optional<int>(0));
    // A race without a position has none, whatever the participants.
    QVERIFY(!FocusRace::fromJson(recordsJson(R"({"participants": 12})")).position);
}

void TestFocusRecords::aMistypedRivalMakesTheCockpitUnreadable()
{
    // This is where leniency ends: a name or user name of a wrong type throws, and the error
    // leaves the cockpit's reader too, instead of the rival being dropped and the rest kept.
    QVERIFY_THROWS_EXCEPTION(FocusShapeError, FocusCockpit::fromJson(recordsFixture("focus_cockpit_mistyped_rival.json")));
    QVERIFY_THROWS_EXCEPTION(FocusShapeError, FocusRival::fromJson(recordsJson(R"({"name": 3})")));
    QVERIFY_THROWS_EXCEPTION(FocusShapeError, FocusRival::fromJson(recordsJson(R"({"username": ["x"]})")));
}

void TestFocusRecords::rivalHandles_data()
{
    QTest::addColumn<Json>("rival");
    QTest::addColumn<QString>("handle");
    // With both present the user name is shown, marked with "@". A handle made from the name
    // carries no such mark.
    QTest::newRow("user name wins") << recordsJson(R"({"name": "Ana", "username": "anabia"})") << "@anabia";
    // An empty user name counts as none. Trimming comes before the cut at the first space,
    // otherwise the leading blanks of "  Ana Beatriz  " would leave an empty first word.
    QTest::newRow("empty user name: first word of the trimmed name")
        << recordsJson(R"({"name": "  Ana Beatriz  ", "username": ""})") << "Ana";
    QTest::newRow("one word") << recordsJson(R"({"name": "Mariana"})") << "Mariana";
    // A null name is accepted as absent, unlike the number in the test above, which throws. With
    // no user name either, the handle falls back to a fixed word.
    QTest::newRow("neither") << recordsJson(R"({"position": 4, "name": null})") << "alguém";
    QTest::newRow("blank name") << recordsJson(R"({"name": "   "})") << "alguém";
}

void TestFocusRecords::rivalHandles()
{
    QFETCH(Json, rival);
    QFETCH(QString, handle);
    const auto r = FocusRival::fromJson(rival);
    // The reader returns an optional, so it has to hold a rival before the next line reaches into
    // it.
    QVERIFY(r);
    QCOMPARE(r->handle(), handle);
}

void TestFocusRecords::raceAndGoalComputations()
{
    FocusRace race;
    race.seconds = 900;
    // Nobody ahead means no gap at all, which is not the same as a gap of 0.
    QCOMPARE(race.gapToAhead(50), std::nullopt);
    race.ahead = FocusRival{1, std::nullopt, std::nullopt, 1000, false};
    // 900 seconds and the 50 passed in make 950. The rival has 1000, so 50 seconds would only tie
    // and one more is needed to pass: 51.
    QCOMPARE(race.gapToAhead(50), std::optional<int>(51));
    race.seconds = 1200;
    // At 1200 seconds the rival's 1000 is already passed. The gap stops at 0 instead of turning
    // negative.
    QCOMPARE(race.gapToAhead(), std::optional<int>(0));

    FocusWeek week;
    week.focusSeconds = 100'000;
    // A week without a goal has progress 0 whatever its focus, which also keeps the computation
    // away from a division by zero.
    QCOMPARE(week.progress(), 0.0); // no goal
    week.goalMinutes = 600;
    week.focusSeconds = 18'000;
    // The goal is in minutes and the focus in seconds: 600 minutes are 36,000 seconds, and 18,000
    // of them are half.
    QCOMPARE(week.progress(), 0.5);
    // The argument is added to the saved focus before the division: (18,000 + 3,600) / 36,000 =
    // 0.6.
    QCOMPARE(week.progress(3600), 0.6);
    // 118,000 / 36,000 is more than 3, and the progress is capped at 1.
    QCOMPARE(week.progress(100'000), 1.0);

    // Eight days keep all eight.
    QCOMPARE(FocusWeek::fromJson(recordsJson(R"({"days": [1, 2, 3, 4, 5, 6, 7, 8]})")).days.size(), size_t(8));
    // The JSON value true is accepted here, the counterpart of the text "true" that the cockpit
    // fixture carries.
    QVERIFY(FocusWeek::fromJson(recordsJson(R"({"bonus_paid": true})")).bonusPaid);
}

// The timer's race line: the cockpit's race, or the place a newer read of the same board
// gave (the held place), whose neighbours the cockpit does not know yet.
void TestFocusRecords::raceLineAtTheHeldPlace_data()
{
    QTest::addColumn<Json>("race");
    QTest::addColumn<int>("heldPlace"); // 0: none held
    QTest::addColumn<int>("heldTotal");
    QTest::addColumn<QString>("line");
    // The rival ahead is at 21,000 seconds against 19,800, a distance of 1,200 seconds, which
    // gives the 20 minutes in the first two lines below.
    const Json fourth{{"participants", 12}, {"position", 4}, {"seconds", 19800},
                      {"ahead", {{"position", 3}, {"username", "anabia"}, {"seconds", 21000}}},
                      {"behind", {{"position", 5}, {"username", "lucas"}, {"seconds", 9000}}}};
    QTest::newRow("the cockpit's own") << fourth << 0 << 0 << "4º de 12 no Brasil nesta semana · faltam 20min para passar @anabia";
    // Being held at the place the cockpit already has changes nothing: the rival stays, and a
    // total of 0 does not wipe out the known 12 participants.
    QTest::newRow("held at the same place") << fourth << 4 << 0 << "4º de 12 no Brasil nesta semana · faltam 20min para passar @anabia";
    // With a new place and no count, the "de 12" goes away, since 58th of 12 would make no sense.
    // The rival goes too, so no gap is told.
    QTest::newRow("a board read without its count") << fourth << 58 << 0 << "58º no Brasil nesta semana";
    QTest::newRow("a race read with its count") << fourth << 58 << 65 << "58º de 65 no Brasil nesta semana";
    // First place has its own ending, and it needs neither a rival nor a count.
    QTest::newRow("passed to the top") << fourth << 1 << 0 << "1º no Brasil nesta semana · você lidera!";
    // The cockpit has no position here, and the held read supplies both numbers: its total of 13
    // replaces the cockpit's 12.
    QTest::newRow("no place yet, then placed") << Json{{"participants", 12}, {"position", nullptr}} << 13 << 13
                                               << "13º de 13 no Brasil nesta semana";
    // This row and the next both lack a position, and the week's seconds tell them apart: none
    // invites the user to save a session, 1200 says that the user is out of the rankings.
    QTest::newRow("no focus this week") << Json{{"participants", 12}, {"position", nullptr}} << 0 << 0
                                        << "Salve uma sessão de foco para entrar no ranking da semana.";
    QTest::newRow("focus, and out of rankings") << Json{{"participants", 12}, {"position", nullptr}, {"seconds", 1200}} << 0 << 0
                                                << "Você está fora dos rankings: seu foco desta semana conta só para você.";
}

void TestFocusRecords::raceLineAtTheHeldPlace()
{
    QFETCH(Json, race);
    QFETCH(int, heldPlace);
    QFETCH(int, heldTotal);
    QFETCH(QString, line);
    FocusRace read = FocusRace::fromJson(race);
    if (heldPlace > 0)
        read = read.atPlace(heldPlace, heldTotal);
    QCOMPARE(timerRaceLine(read, 0), line);
    // The answer is read again because read may already be the moved race. An empty optional
    // differs from any number, so the row without a position is checked here as well.
    if (heldPlace > 0 && FocusRace::fromJson(race).position != heldPlace)
        QVERIFY(!read.ahead && !read.behind);
}

void TestFocusRecords::xpRule_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("credited");
    QTest::addColumn<int>("xp");
    QTest::newRow("half an hour, nothing credited") << 1800 << 0 << 30;
    // 800 seconds give 13.33 and 2800 give 23.33, together 36.67. The result is 36, cut and not
    // rounded up to 37.
    QTest::newRow("crossing the full-rate hours") << 3600 << 10'000 << 36; // 800 s at 1/60, 2800 s at 1/120
    // 57,600 seconds are 16 hours, the most that one day credits, so a further two hours earn
    // nothing.
    QTest::newRow("the day is full") << 7200 << 57'600 << 0;
    // 57,600 - 54,000 leaves room for 3,600 of the 7,200 seconds, and 3,600 / 120 = 30.
    QTest::newRow("more than the day's room") << 7200 << 54'000 << 30; // 3600 s left, half rate
    QTest::newRow("nothing") << 0 << 0 << 0;
    QTest::newRow("less than a minute") << 59 << 0 << 0;
}

void TestFocusRecords::xpRule()
{
    QFETCH(int, seconds);
    QFETCH(int, credited);
    QFETCH(int, xp);
    QCOMPARE(focusXpFor(seconds, credited), xp);
}

void TestFocusRecords::queryParamsAndKeys()
{
    const FocusDashboardQuery all{std::nullopt, QDate(2025, 6, 30), std::nullopt, FocusGrain::month};
    // The key writes a missing start as "all" and a missing activity as "focus", so both stay
    // visible in a text that has the same four parts for either query here.
    QCOMPARE(all.key(), QStringLiteral("all_2025-06-30_focus_month"));
    const Json p = all.params();
    // at() throws on a key that is not there, so these two checks also prove that an open start
    // and a missing activity are sent as explicit nulls and not left out.
    QVERIFY(p.at("p_from").is_null());
    QVERIFY(p.at("p_activity").is_null());
    QCOMPARE(p.at("p_to").get<QString>(), QStringLiteral("2025-06-30"));
    QCOMPARE(p.at("p_grain").get<QString>(), QStringLiteral("month"));

    const FocusDashboardQuery month{QDate(2025, 3, 1), QDate(2025, 3, 30), QStringLiteral("treino"), FocusGrain::day};
    QCOMPARE(month.key(), QStringLiteral("2025-03-01_2025-03-30_treino_day"));
    QCOMPARE(month.params().at("p_from").get<QString>(), QStringLiteral("2025-03-01"));
    QCOMPARE(month.params().at("p_activity").get<QString>(), QStringLiteral("treino"));
}

void TestFocusRecords::dashboardFixtureReadsLeniently()
{
    const FocusDashboard d = FocusDashboard::fromJson(recordsFixture("focus_dashboard.json"));
    QCOMPARE(d.range.grain, FocusGrain::week);
    QCOMPARE(d.range.firstDay, std::optional<QDate>(QDate(2025, 3, 10)));
    // The hours always make a full day here, one entry per hour, so that an index is the hour
    // itself: hours[9] is the focus from nine o'clock.
    QCOMPARE(d.hours.size(), size_t(24));
    QCOMPARE(d.hours[9], 3600);
    QCOMPARE(d.hours[23], 0);
    // The size counts distinct days, so two entries for one day leave one behind.
    QCOMPARE(d.heatmap.size(), 2);
    QCOMPARE(d.heatmap.value(QDate(2025, 3, 10)), 3600); // the later entry wins
    QCOMPARE(d.heatmap.value(QDate(2025, 3, 17)), 3600);
    QCOMPARE(d.ranking.size(), size_t(2));
    QVERIFY(!d.ranking[1].position);
    QVERIFY(!d.ranking[1].participants);
    QCOMPARE(d.week.days.size(), size_t(8));
    QCOMPARE(d.tags[0].tag, QStringLiteral("física"));

    // The later of two buckets of one day replaces the earlier in the dense series.
    const std::vector<FocusBucket> dense = d.denseSeries();
    // 2, 9 and 16 March 2025 are Sundays: with the week grain each bucket is named by the first
    // day of its week.
    QCOMPARE(dense.size(), size_t(3));
    QCOMPARE(dense[0], (FocusBucket{QDate(2025, 3, 2), 0, 0, 0}));
    QCOMPARE(dense[1], (FocusBucket{QDate(2025, 3, 9), 3600, 1, 1}));
    QCOMPARE(dense[2], (FocusBucket{QDate(2025, 3, 16), 3600, 2, 1}));

    // A word that is not a grain, an empty text and a known grain in capitals all fall back to
    // days, so the names are compared with their case.
    for (const char *grain : {"hora", "", "WEEK"})
        QCOMPARE(dashboardOfRange("2025-03-01", "2025-03-02", grain).range.grain, FocusGrain::day);
    QCOMPARE(FocusDashboard::fromJson(Json::object()).range.grain, FocusGrain::day);
}

void TestFocusRecords::aNonTextActivityMakesTheDashboardUnreadable()
{
    // A number and a map both throw, and the error is not confined to the range. Null in the same
    // place is a valid answer and reads as a dashboard with nothing in it.
    QVERIFY_THROWS_EXCEPTION(FocusShapeError, FocusDashboard::fromJson(recordsJson(R"({"range": {"activity": 5}})")));
    QVERIFY_THROWS_EXCEPTION(FocusShapeError, FocusDashboard::fromJson(recordsJson(R"({"range": {"activity": {}}})")));
    QVERIFY(FocusDashboard::fromJson(recordsJson(R"({"range": {"activity": null}})")).isEmpty());
}

void TestFocusRecords::denseSeries_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("grain");
    QTest::addColumn<QStringList>("buckets");
    // 5 March 2025 is a Wednesday, so the first bucket is the Sunday before it, outside the asked
    // period. The 18th is a Tuesday in the week of the 16th.
    QTest::newRow("weeks from Sunday") << "2025-03-05" << "2025-03-18" << "week"
                                       << QStringList{"2025-03-02", "2025-03-09", "2025-03-16"};
    QTest::newRow("a Sunday starts its own week") << "2025-03-09" << "2025-03-15" << "week" << QStringList{"2025-03-09"};
    // A month bucket is named by its first day. Stepping from the 31st itself would meet February,
    // which has no such day.
    QTest::newRow("months over a month end") << "2025-01-31" << "2025-03-01" << "month"
                                             << QStringList{"2025-01-01", "2025-02-01", "2025-03-01"};
    QTest::newRow("months over a year end") << "2024-12-15" << "2025-01-02" << "month" << QStringList{"2024-12-01", "2025-01-01"};
    QTest::newRow("days over a leap day") << "2024-02-28" << "2024-03-01" << "day"
                                          << QStringList{"2024-02-28", "2024-02-29", "2024-03-01"};
    QTest::newRow("days over a month end") << "2025-04-30" << "2025-05-01" << "day" << QStringList{"2025-04-30", "2025-05-01"};
    // 29 February 2024 is a Thursday, whose week began on the 25th. The end, 3 March, is a Sunday
    // and opens a second bucket of its own.
    QTest::newRow("a week over a leap day") << "2024-02-29" << "2024-03-03" << "week" << QStringList{"2024-02-25", "2024-03-03"};
    // A period that ends before it starts gives no buckets, and the loop has to stop at once
    // instead of running on.
    QTest::newRow("start after end") << "2025-03-10" << "2025-03-09" << "day" << QStringList{};
}

void TestFocusRecords::denseSeries()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, grain);
    QFETCH(QStringList, buckets);
    // The server sent the last bucket only, and one outside the period.
    Json series = Json::array();
    if (!buckets.isEmpty())
        series.push_back(Json{{"b", buckets.last()}, {"s", 60}, {"n", 1}, {"a", 1}});
    // This day lies in none of the periods above, so it must add neither a bucket nor its 99
    // seconds.
    series.push_back(Json{{"b", "1999-01-01"}, {"s", 99}});
    // The temporary byte arrays live until the end of this whole statement, so the pointers are
    // good for the call. They must not be kept in variables first.
    const FocusDashboard d = dashboardOfRange(from.toLatin1().constData(), to.toLatin1().constData(), grain.toLatin1().constData(), series);
    QStringList got;
    int seconds = 0;
    for (const FocusBucket &b : d.denseSeries()) {
        got << b.b.toString(Qt::ISODate);
        seconds += b.s;
    }
    QCOMPARE(got, buckets);
    // Exactly 60 means that the sent bucket was placed once, the filled ones hold zero and the
    // stray 99 were left out. An empty period has no bucket to carry anything.
    QCOMPARE(seconds, buckets.isEmpty() ? 0 : 60);
}

void TestFocusRecords::denseSeriesAcrossADaylightSavingChange()
{
    // Stepping by calendar fields does not depend on the machine's zone: in a zone that
    // springs forward at midnight (São Paulo until 2019), a 24-hour step from local
    // midnight would land at 01:00 and a falling-back one at 23:00 the same day.
    const QByteArray saved = qgetenv("TZ");
    qputenv("TZ", "America/Sao_Paulo");
    // The C library keeps its own copy of the zone rules, and tzset makes it read the changed
    // variable.
    tzset();
    // On 4 November 2018 the clocks in São Paulo went from 00:00 straight to 01:00, so that day
    // has no local midnight.
    const FocusDashboard d = dashboardOfRange("2018-11-03", "2018-11-05", "day");
    // The change back came at the end of 16 February 2019, when 23:00 to midnight was lived twice.
    // The period covers it with a day to spare on both sides.
    const FocusDashboard back = dashboardOfRange("2019-02-15", "2019-02-18", "day");
    qputenv("TZ", saved);
    tzset();
    QStringList got;
    for (const FocusBucket &b : d.denseSeries())
        got << b.b.toString(Qt::ISODate);
    QCOMPARE(got, (QStringList{"2018-11-03", "2018-11-04", "2018-11-05"}));
    // 15 to 18 February, both ends included, are four days. A day taken twice or skipped would
    // change the number.
    QCOMPARE(back.denseSeries().size(), size_t(4));
}

void TestFocusRecords::comparisonAndEmptiness_data()
{
    QTest::addColumn<Json>("answer");
    QTest::addColumn<bool>("comparison");
    QTest::addColumn<bool>("empty");
    // Without a first day there is nothing to compare against, even though the previous period has
    // focus. That focus does not make the dashboard non-empty either.
    QTest::newRow("no first day") << recordsJson(R"({"range": {"prev_from": "2025-03-01"}, "prev_kpi": {"focus_seconds": 60}})") << false
                                  << true;
    QTest::newRow("previous period before the first day, nothing in it")
        << recordsJson(R"({"range": {"prev_from": "2025-03-01", "first_day": "2025-03-10"}})") << false << true;
    // Focus in the previous period is enough for a comparison although that period starts before
    // the first day. The dashboard still counts as empty, because its own period holds nothing.
    QTest::newRow("previous period before the first day, with focus")
        << recordsJson(R"({"range": {"prev_from": "2025-03-01", "first_day": "2025-03-10"}, "prev_kpi": {"focus_seconds": 60}})")
        << true << true;
    // The previous period starts on the first day itself, and that is early enough to count. Break
    // time alone, with no focus, already makes the dashboard non-empty.
    QTest::newRow("previous period after the first day")
        << recordsJson(R"({"range": {"prev_from": "2025-03-10", "first_day": "2025-03-10"}, "kpi": {"break_seconds": 60}})") << true
        << false;
    QTest::newRow("all-time records alone are not empty") << recordsJson(R"({"records": {"total_seconds": 1}})") << false << false;
}

void TestFocusRecords::comparisonAndEmptiness()
{
    QFETCH(Json, answer);
    QFETCH(bool, comparison);
    QFETCH(bool, empty);
    const FocusDashboard d = FocusDashboard::fromJson(answer);
    QCOMPARE(d.hasComparison(), comparison);
    QCOMPARE(d.isEmpty(), empty);
}

KELVRA_TEST_CLASS(TestFocusRecords)
#include "tst_focus_records.moc"
