// The insight records behind the profile boards: the performance breakdown and its
// strongest and weakest picks, the XP comparison's window, sums and sentences at their
// exact boundaries (dated by the study day), the weekly missions' labels, the week pulse's
// texts, and the precedence of the next-step rules with their phrases and routes.

#include "core/utils/study_day.h"
#include "features/user/profile/models/performance_breakdown.h"
#include "features/user/profile/models/profile_json.h"
#include "features/user/profile/models/profile_next_step.h"
#include "features/user/profile/models/profile_pulse.h"
#include "features/user/profile/models/weekly_missions_data.h"
#include "features/user/profile/models/xp_comparison_data.h"
#include "platform/async/clock.h"
#include "profile_test_support.h"
#include "support/json_metatype.h"
#include "support/multi_test.h"
#include "support/scoped_time_zone.h"

#include <QTest>

using namespace kelvra;
using kelvra::test::parsedJson;
using kelvra::test::profileFixture;

namespace {
// Expected values are written against this date, while the records under test take the day from
// the clock, so it must stay the study day that profileNow() falls on. The _data slots need the
// constant too, because Qt Test runs them before init() has pinned the clock.
const QDate kToday{2026, 3, 11};

// One point per listed day offset (0 = today, 1 = yesterday …) with the XP beside it.
QList<XpDayPoint> pointsAt(std::initializer_list<std::pair<int, qint64>> days)
{
    // The points keep the order given. A day may be listed twice, and a negative offset lies in
    // the future (-1 is tomorrow); the filled-series test depends on both.
    QList<XpDayPoint> out;
    for (const auto &[ago, xp] : days)
        out.append({kToday.addDays(-ago), xp});
    return out;
}

// `count` points on consecutive days ending `startAgo` days ago, `xp` each.
QList<XpDayPoint> run(int count, int startAgo, qint64 xp = 10)
{
    QList<XpDayPoint> out;
    // Counts down so that the dates come out ascending: run(2, 3) gives the point of 4 days ago,
    // then that of 3 days ago.
    for (int i = count - 1; i >= 0; --i)
        out.append({kToday.addDays(-(startAgo + i)), xp});
    return out;
}

// Last week's XP spread on today, the week before on 8 days ago.
XpComparisonData weeks(qint64 last, qint64 previous)
{
    // Days 29 to 20 ago lie outside both compared weeks and carry 0 XP, so they raise the number
    // of points without touching either sum. With the two points below the list holds 12, past the
    // 10 at which a solo comparison takes 30 days.
    QList<XpDayPoint> points = run(10, 20, 0); // enough points for the 30-day window
    points.append({kToday.addDays(-8), previous});
    points.append({kToday, last});
    return XpComparisonData::solo(points);
}

// Without an idKey the id member is left out altogether, while an idKey with a null id writes an
// explicit JSON null. weakSpotRouteEncodesTheId needs that second form.
Json slice(const char *nameKey, const char *name, qint64 attempts, double pct, const char *idKey = nullptr,
           Json id = nullptr)
{
    // Each inner pair begins with a string, which is what makes the JSON library read this list as
    // an object and not as an array of arrays.
    Json s{{nameKey, name}, {"total_attempts", attempts}, {"accuracy_pct", pct}};
    if (idKey)
        s[idKey] = std::move(id);
    return s;
}

// Slices built without an id share "o1", so several of them in one reply differ by name. The
// weakest pick still finds one beside the strongest, so an equal id does not rule a slice out.
Json olympiadSlice(const char *name, qint64 attempts, double pct, Json id = "o1")
{
    return slice("olympiad_name", name, attempts, pct, "olympiad_id", std::move(id));
}

Json subjectSlice(const char *name, qint64 attempts, double pct, Json id = 7)
{
    return slice("subject_name", name, attempts, pct, "subject_id", std::move(id));
}

// Writes no id, because the reader takes the discipline code as the id and derives the displayed
// name from it: "linguagens" comes back as "Linguagens".
Json enemSlice(const char *code, qint64 attempts, double pct)
{
    return slice("discipline", code, attempts, pct);
}

// Marks the reply visible, since a hidden breakdown never leads to the weak-spot card. Pass an
// empty Json::array() for a dimension without slices; an empty object in its place makes fromJson
// throw.
Json breakdownReply(Json olympiads, Json enem, Json subjects)
{
    return Json{{"found", true}, {"visible", true}, {"olympiads", std::move(olympiads)}, {"enem", std::move(enem)},
                {"subjects", std::move(subjects)}};
}

QString sliceName(const std::optional<PerformanceSlice> &s)
{
    return s ? s->name : QStringLiteral("<none>");
}

// Sets the three members that the missionLabels rows vary and leaves the others at their defaults.
WeeklyMission mission(const char *trigger, qint64 target, qint64 progress)
{
    WeeklyMission m;
    m.triggerType = QString::fromLatin1(trigger);
    m.targetValue = target;
    m.progress = progress;
    return m;
}
} // namespace

// Qt Test pairs a slot with its rows through the _data suffix, so the two names must be changed
// together; a slot cut off from its rows has nothing for QFETCH to read.
class TestProfileInsights : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init() and cleanup() around each data row as well as around each plain slot,
    // so a test may move the clock, as the filled-series test does, without affecting the next
    // one.
    void init() { Clock::setFixed(kelvra::test::profileNow()); }
    void cleanup() { Clock::reset(); }

    void breakdownReadsDropsAndNames();
    void breakdownMistypedMembersFail_data();
    void breakdownMistypedMembersFail();
    void strongestAndWeakest_data();
    void strongestAndWeakest();
    void displayDimensionsNeedTwoSubjects();

    void comparisonReadFailsOnABadDay_data();
    void comparisonReadFailsOnABadDay();
    void comparisonWindow_data();
    void comparisonWindow();
    void filledSeriesEndsOnTheStudyDay();
    void headlineAndSupportAtTheirBoundaries_data();
    void headlineAndSupportAtTheirBoundaries();
    void bestDayAndAverage();

    void missionLabels_data();
    void missionLabels();
    void missionReadingAndColour_data();
    void missionReadingAndColour();
    void missionsWeekAndCopy();

    void pulseTexts_data();
    void pulseTexts();

    void nextStepPrecedence_data();
    void nextStepPrecedence();
    void nearEmblemPhrasesAndRoutes_data();
    void nearEmblemPhrasesAndRoutes();
    void weakSpotRouteEncodesTheId();
};

void TestProfileInsights::breakdownReadsDropsAndNames()
{
    // Gathers irregular shapes that the reader accepts: a numeric id becomes text, 10.8 attempts
    // are cut to 10, a null id counts as none, and absent members do not throw. An unknown
    // discipline keeps its code as its name, and a subject without a name shows a dash.
    const PerformanceBreakdown b = PerformanceBreakdown::fromJson(parsedJson(R"({
        "found": true, "is_owner": false, "visible": true,
        "olympiads": [{"olympiad_id": 12, "olympiad_name": "OBMEP", "olympiad_short_name": "OBMEP",
                       "total_attempts": 10.8, "correct_count": 7, "accuracy_pct": 70},
                      {"olympiad_id": "o2", "olympiad_name": "OBF", "total_attempts": 0}],
        "enem": [{"discipline": "ciencias-natureza", "total_attempts": 5, "accuracy_pct": 40.5},
                 {"discipline": "redacao", "total_attempts": 3}],
        "subjects": [{"subject_id": null, "total_attempts": 2}]})"));
    QVERIFY(b.visible);
    QCOMPARE(b.olympiads.size(), 1); // the slice without attempts is dropped
    QCOMPARE(b.olympiads.first().id, std::optional(QStringLiteral("12")));
    QCOMPARE(b.olympiads.first().totalAttempts, 10);
    QCOMPARE(b.olympiads.first().olympiadShortName, std::optional(QStringLiteral("OBMEP")));
    QCOMPARE(b.enem.at(0).name, QStringLiteral("Ciências da Natureza"));
    QCOMPARE(b.enem.at(0).id, std::optional(QStringLiteral("ciencias-natureza")));
    QCOMPARE(b.enem.at(1).name, QStringLiteral("redacao"));
    QCOMPARE(b.subjects.first().name, QStringLiteral("—"));
    QVERIFY(!b.subjects.first().id);
    // A reply with no members at all is valid and gives a breakdown without data, not a parse
    // error.
    QVERIFY(!PerformanceBreakdown::fromJson(Json::object()).hasAnyData());
}

void TestProfileInsights::breakdownMistypedMembersFail_data()
{
    // Each reply has one member of the wrong type, so a row that stops throwing points straight at
    // it. Types are not converted: "9" is not read as 9, nor 1 as true.
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("visible as text") << QByteArray(R"({"visible": "true"})");
    QTest::newRow("found as number") << QByteArray(R"({"found": 1})");
    QTest::newRow("attempts as text") << QByteArray(R"({"olympiads": [{"total_attempts": "9"}]})");
    QTest::newRow("accuracy as text") << QByteArray(R"({"enem": [{"discipline": "linguagens", "accuracy_pct": "9"}]})");
    QTest::newRow("name as number") << QByteArray(R"({"subjects": [{"subject_name": 4, "total_attempts": 9}]})");
    QTest::newRow("list as object") << QByteArray(R"({"subjects": {}})");
    QTest::newRow("element not an object") << QByteArray(R"({"olympiads": [3]})");
}

void TestProfileInsights::breakdownMistypedMembersFail()
{
    QFETCH(QByteArray, reply);
    // The exception must be a ProfileParseError; a type error of the JSON library that got out of
    // the reader unconverted would fail the row.
    QVERIFY_THROWS_EXCEPTION(ProfileParseError, (void)PerformanceBreakdown::fromJson(parsedJson(reply.constData())));
}

void TestProfileInsights::strongestAndWeakest_data()
{
    // Together the rows pin the picking rules. A slice counts from 5 attempts on, and the
    // strongest is the highest accuracy. The weakest comes from the subjects if any of them
    // counts, otherwise from olympiads and ENEM areas together, where at least two must count. In
    // both cases it must lie below 75 percent.
    QTest::addColumn<Json>("reply");
    QTest::addColumn<QString>("strongest");
    QTest::addColumn<QString>("weakest");
    QTest::newRow("few attempts only") << breakdownReply(Json::array({olympiadSlice("OBMEP", 4, 20)}),
                                                         Json::array({enemSlice("matematica", 3, 10)}), Json::array())
                                       << "<none>" << "<none>";
    // One counting subject is enough for a weakest pick, unlike the next row, where a lone
    // olympiad at 60 percent gives none.
    QTest::newRow("a single subject counts for the weakest")
        << breakdownReply(Json::array({olympiadSlice("OBMEP", 10, 90)}), Json::array(),
                          Json::array({subjectSlice("Óptica", 6, 40)}))
        << "OBMEP" << "Óptica";
    QTest::newRow("one significant slice has no weakest")
        << breakdownReply(Json::array({olympiadSlice("OBF", 8, 60)}), Json::array(), Json::array()) << "OBF"
        << "<none>";
    // Linguagens has exactly 5 attempts and still counts. It is compared with the olympiads in one
    // pool, and its 50 percent is lower than the 60 of OBF.
    QTest::newRow("lowest of two significant")
        << breakdownReply(Json::array({olympiadSlice("OBF", 8, 60), olympiadSlice("OBA", 9, 80)}),
                          Json::array({enemSlice("linguagens", 5, 50)}), Json::array())
        << "OBA" << "Linguagens";
    QTest::newRow("75 percent is not weak")
        << breakdownReply(Json::array({olympiadSlice("OBF", 8, 75), olympiadSlice("OBA", 9, 80)}), Json::array(),
                          Json::array())
        << "OBA" << "<none>";
    // OBF at 30 percent would qualify, but two counting subjects exist, so the search stays with
    // them. The lower one has 80 percent, which is not weak, and there is no return to the
    // olympiads.
    QTest::newRow("strong subjects stop the search")
        << breakdownReply(Json::array({olympiadSlice("OBF", 8, 30), olympiadSlice("OBA", 9, 90)}), Json::array(),
                          Json::array({subjectSlice("Óptica", 6, 80), subjectSlice("Cinemática", 7, 85)}))
        << "OBA" << "<none>";
    // The ids differ on purpose: a pick that bears the strongest one's name is dropped even though
    // the reply lists two separate olympiads.
    QTest::newRow("same name as the strongest")
        << breakdownReply(Json::array({olympiadSlice("OBF", 8, 70, "o1"), olympiadSlice("OBF", 9, 70, "o2")}),
                          Json::array(), Json::array())
        << "OBF" << "<none>";
    QTest::newRow("ties pick the earlier")
        << breakdownReply(Json::array({olympiadSlice("OBF", 8, 50), olympiadSlice("OBA", 9, 50),
                                       olympiadSlice("OBI", 9, 90)}),
                          Json::array(), Json::array())
        << "OBI" << "OBF";
    // Óptica has 4 attempts and so does not count, which leaves no counting subject. The search
    // then goes back to the olympiads and finds OBF at 20 percent.
    QTest::newRow("subjects with few attempts fall back")
        << breakdownReply(Json::array({olympiadSlice("OBF", 8, 20), olympiadSlice("OBA", 9, 90)}), Json::array(),
                          Json::array({subjectSlice("Óptica", 4, 10)}))
        << "OBA" << "OBF";
}

void TestProfileInsights::strongestAndWeakest()
{
    QFETCH(Json, reply);
    QFETCH(QString, strongest);
    QFETCH(QString, weakest);
    const PerformanceBreakdown b = PerformanceBreakdown::fromJson(reply);
    // Holds for the first row too: having data does not depend on the 5 attempts that a pick
    // needs.
    QVERIFY(b.hasAnyData());
    QCOMPARE(sliceName(b.strongest()), strongest);
    QCOMPARE(sliceName(b.weakest()), weakest);
}

void TestProfileInsights::displayDimensionsNeedTwoSubjects()
{
    // Reduces each dimension to "title:number of slices", so one list comparison checks which
    // dimensions appear, their order and their size.
    const auto titles = [](const PerformanceBreakdown &b) {
        QStringList out;
        for (const PerformanceDimension &d : b.displayDimensions())
            out.append(d.title + QLatin1Char(':') + QString::number(d.slices.size()));
        return out;
    };
    // The single subject is left out here although it has more attempts than the olympiad; the
    // number of subjects decides, not their attempts.
    QCOMPARE(titles(PerformanceBreakdown::fromJson(breakdownReply(
                 Json::array({olympiadSlice("OBF", 1, 10)}), Json::array(), Json::array({subjectSlice("A", 3, 1)})))),
             QStringList({QStringLiteral("Por olimpíada:1")}));
    // Two subjects are enough even with 3 attempts and 1, so the minimum for picks plays no part
    // in what is displayed. The empty olympiad list yields no dimension.
    QCOMPARE(titles(PerformanceBreakdown::fromJson(
                 breakdownReply(Json::array(), Json::array({enemSlice("matematica", 2, 3)}),
                                Json::array({subjectSlice("A", 3, 1), subjectSlice("B", 1, 1)})))),
             QStringList({QStringLiteral("Por área do ENEM:1"), QStringLiteral("Por matéria:2")}));
}

void TestProfileInsights::comparisonReadFailsOnABadDay_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("fails");
    // A null XP is accepted and read as 0, whereas a day has no fallback: one unreadable day in
    // either list fails the whole reply.
    QTest::newRow("good days") << QByteArray(R"({"mine": [{"day": "2026-03-10", "xp": 5}, {"day": "2026-03-11", "xp": null}]})")
                               << false;
    QTest::newRow("unparsable day") << QByteArray(R"({"mine": [{"day": "10/03/2026", "xp": 5}]})") << true;
    QTest::newRow("missing day") << QByteArray(R"({"theirs": [{"xp": 5}]})") << true;
    QTest::newRow("xp as text") << QByteArray(R"({"mine": [{"day": "2026-03-10", "xp": "5"}]})") << true;
}

void TestProfileInsights::comparisonReadFailsOnABadDay()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, fails);
    const Json json = parsedJson(reply.constData());
    if (fails) {
        QVERIFY_THROWS_EXCEPTION(ProfileParseError, (void)XpComparisonData::fromJson(json));
        return;
    }
    const XpComparisonData d = XpComparisonData::fromJson(json);
    // A reply that is read is a comparison between two people, even when "theirs" is absent; solo
    // data comes from solo().
    QVERIFY(!d.isSolo);
    QCOMPARE(d.mine, pointsAt({{1, 5}, {0, 0}}));
    QVERIFY(d.theirs.isEmpty());
}

void TestProfileInsights::comparisonWindow_data()
{
    QTest::addColumn<bool>("solo");
    QTest::addColumn<QList<XpDayPoint>>("mine");
    QTest::addColumn<QList<XpDayPoint>>("theirs");
    QTest::addColumn<int>("window"); // 0: no chart
    // The parentheses join the two runs into one list. Without them the second run would be
    // streamed into the "theirs" column. This row has 9 points in all but one recent one, too few
    // for either window.
    QTest::newRow("solo 9 points, 1 recent") << true << (run(8, 30) << run(1, 3)) << QList<XpDayPoint>() << 0;
    QTest::newRow("solo 9 points, 2 recent") << true << (run(7, 30) << run(2, 3)) << QList<XpDayPoint>() << 15;
    // The short window reaches back 14 days and includes today, hence 15 days. Two points inside
    // it are enough for a solo chart; in the next row the older one falls just outside.
    QTest::newRow("solo 14 days ago counts") << true << pointsAt({{14, 5}, {0, 5}}) << QList<XpDayPoint>() << 15;
    QTest::newRow("solo 15 days ago does not") << true << pointsAt({{15, 5}, {0, 5}}) << QList<XpDayPoint>() << 0;
    // The points are 49 to 40 days old and still give the 30-day window, so this rule counts
    // points whatever their age.
    QTest::newRow("solo 10 points") << true << run(10, 40) << QList<XpDayPoint>() << 30;
    // With two people each side must meet the minimum alone: 14 points on one side miss the long
    // window in spite of the other's 20, while 15 and 15 below reach it. Both have plenty of
    // recent points, so the short window applies.
    QTest::newRow("versus 20 and 14, both recent") << false << run(20, 0) << run(14, 0) << 15;
    QTest::newRow("versus 20 and 14, theirs old") << false << run(20, 0) << run(14, 20) << 0;
    QTest::newRow("versus 15 and 15") << false << run(15, 40) << run(15, 40) << 30;
    // Four recent points would be ample for a solo chart, but beside another person they are too
    // few, even though the other side has 9.
    QTest::newRow("versus 4 recent") << false << run(4, 0) << run(9, 0) << 0;
}

void TestProfileInsights::comparisonWindow()
{
    QFETCH(bool, solo);
    QFETCH(QList<XpDayPoint>, mine);
    QFETCH(QList<XpDayPoint>, theirs);
    QFETCH(int, window);
    // solo() fills in one side; a comparison between two is made from it by clearing the flag and
    // adding the other list.
    XpComparisonData d = XpComparisonData::solo(mine);
    if (!solo) {
        d.isSolo = false;
        d.theirs = theirs;
    }
    QCOMPARE(d.windowDays().value_or(0), window);
    QCOMPARE(d.showChart(), window != 0);
}

void TestProfileInsights::filledSeriesEndsOnTheStudyDay()
{
    // Asks for 3 days, so the result covers the 9th to the 11th. The 10th has no point and is
    // filled with 0, and the points of the 8th and of tomorrow fall outside.
    const QList<XpDayPoint> filled =
        XpComparisonData::filledFor(pointsAt({{0, 5}, {2, 7}, {2, 9}, {3, 1}, {-1, 50}}), 3);
    QCOMPARE(filled, pointsAt({{2, 9}, {1, 0}, {0, 5}})); // the later point of a day wins; outside ignored

    // In Acre at 23:30 on the 11th it is already the 12th in Brasília, the day the
    // backend dates XP by: today's XP must be in the chart.
    test::ScopedTimeZone acre("America/Rio_Branco");
    // 04:30 UTC is 23:30 on the 11th at UTC-5 and 01:30 on the 12th at UTC-3. A series ending on
    // the machine's local date would stop at the 11th and lose the 40 XP.
    Clock::setFixed(QDateTime(QDate(2026, 3, 12), QTime(4, 30), Qt::UTC));
    QCOMPARE(XpComparisonData::filledFor({{QDate(2026, 3, 12), 40}}, 2),
             (QList<XpDayPoint>{{QDate(2026, 3, 11), 0}, {QDate(2026, 3, 12), 40}}));
}

void TestProfileInsights::headlineAndSupportAtTheirBoundaries_data()
{
    QTest::addColumn<qint64>("last");
    QTest::addColumn<qint64>("previous");
    QTest::addColumn<QString>("headline");
    QTest::addColumn<QString>("support");
    const auto row = [](const char *name, qint64 last, qint64 prev, const char *headline, const char *support) {
        QTest::newRow(name) << last << prev << QString::fromUtf8(headline) << QString::fromUtf8(support);
    };
    // A week with 0 XP gets a sentence of its own in this row and the next two. No percentage can
    // be taken against a previous week of 0, so these cases must be settled before the 15 percent
    // comparison.
    row("nothing", 0, 0, "14 dias sem pontuar", "Uma questão respondida já reacende o gráfico.");
    row("stopped", 0, 2500, "Você parou nos últimos 7 dias", "Os 7 dias anteriores tiveram 2.5K XP. Dá pra retomar hoje.");
    row("back", 40, 0, "Você voltou a pontuar", "40 XP nos últimos 7 dias.");
    // The limit belongs to the change: (115 - 100) / 100 is exactly 15 percent and already counts
    // as faster, while 114 is steady. The same holds downwards, where 85 is a drop and 86 is not.
    row("exactly 15 % more", 115, 100, "Você acelerou nos últimos 7 dias", "115 XP em 7 dias, 15 a mais que nos 7 anteriores.");
    row("just under 15 % more", 114, 100, "Seu ritmo está firme", "114 XP em 7 dias, quase o mesmo dos 7 anteriores.");
    row("10 % more", 110, 100, "Seu ritmo está firme", "110 XP em 7 dias, quase o mesmo dos 7 anteriores.");
    row("just over 15 % less", 86, 100, "Seu ritmo está firme", "86 XP em 7 dias, quase o mesmo dos 7 anteriores.");
    row("exactly 15 % less", 85, 100, "Seu ritmo caiu nos últimos 7 dias", "85 XP em 7 dias, 15 a menos que nos 7 anteriores.");
    // Amounts from 10,000 up lose their decimal (12K, 18K), while smaller thousands keep one, even
    // a zero, as the 3.0K of the next row shows.
    row("large numbers", 12000, 30000, "Seu ritmo caiu nos últimos 7 dias", "12K XP em 7 dias, 18K a menos que nos 7 anteriores.");
    row("boundary in thousands", 23000, 20000, "Você acelerou nos últimos 7 dias", "23K XP em 7 dias, 3.0K a mais que nos 7 anteriores.");
}

void TestProfileInsights::headlineAndSupportAtTheirBoundaries()
{
    QFETCH(qint64, last);
    QFETCH(qint64, previous);
    QFETCH(QString, headline);
    QFETCH(QString, support);
    const XpComparisonData d = weeks(last, previous);
    // Guards the helper: its zero-XP points have to count towards the 30-day window.
    QCOMPARE(d.windowDays(), std::optional(30));
    QCOMPARE(d.headline(), headline);
    QCOMPARE(d.support(), support);
}

void TestProfileInsights::bestDayAndAverage()
{
    // Six points are fewer than 10, so the recent ones give the 15-day window. That keeps the 999
    // XP of 40 days ago from becoming the best day.
    const XpComparisonData d = XpComparisonData::solo(pointsAt({{9, 30}, {5, 80}, {3, 80}, {1, 11}, {0, 0}, {40, 999}}));
    QCOMPARE(d.windowDays(), std::optional(15));
    QCOMPARE(d.bestDay(), std::optional(XpDayPoint{kToday.addDays(-5), 80})); // the earlier of equals
    // Today's 0 XP is in the window but is no active day; counting it would divide 201 by 5 and
    // give 40.
    QCOMPARE(d.averageOnActiveDays(), 50); // 201 / 4 = 50.25; the day outside the window is left out
    QCOMPARE(XpComparisonData::solo(pointsAt({{1, 1}, {0, 2}})).averageOnActiveDays(), 2); // 1.5 rounds up
    QVERIFY(!XpComparisonData::solo({}).bestDay());
    QCOMPARE(XpComparisonData::solo({}).averageOnActiveDays(), 0);
}

void TestProfileInsights::missionLabels_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<qint64>("target");
    QTest::addColumn<qint64>("progress");
    QTest::addColumn<QString>("progressLabel");
    QTest::addColumn<QString>("remaining");
    QTest::addColumn<double>("percent");
    const auto row = [](const char *name, const char *trigger, qint64 target, qint64 progress, const char *label,
                        const char *remaining, double percent) {
        QTest::newRow(name) << QString::fromLatin1(trigger) << target << progress << QString::fromUtf8(label)
                            << QString::fromUtf8(remaining) << percent;
    };
    // Focus missions are stored in seconds and shown as time. The progress label joins the units
    // ("1h30min"), while the remaining label puts a space between them ("1h 30min"). A part that
    // is zero is dropped, as in "3h".
    row("focus 1h30 left", "focus_seconds", 10800, 5400, "1h30min / 3h", "Faltam 1h 30min", 0.5);
    row("focus quarter", "focus_seconds", 7200, 1800, "30min / 2h", "Faltam 1h 30min", 0.25);
    row("focus whole hours left", "focus_seconds", 7200, 0, "0min / 2h", "Faltam 2h", 0);
    row("focus 2h05 left", "focus_seconds", 7500, 0, "0min / 2h5min", "Faltam 2h 5min", 0);
    // Minutes are cut, not rounded: 3570 seconds show as 59min and the 30 left as 0min. The
    // mission is still open, so the label does not say it is done.
    row("focus under a minute left", "focus_seconds", 3600, 3570, "59min / 1h", "Faltam 0min", 3570.0 / 3600);
    row("one question left", "questions_answered", 30, 29, "29 / 30", "Falta 1 questão", 29.0 / 30);
    row("questions left", "questions_answered", 30, 10, "10 / 30", "Faltam 20 questões", 10.0 / 30);
    row("one correct left", "correct_answers", 10, 9, "9 / 10", "Falta 1 acerto", 0.9);
    row("days left", "active_days", 5, 2, "2 / 5", "Faltam 3 dias", 0.4);
    row("one cycle left", "pomodoro_cycles", 4, 3, "3 / 4", "Falta 1 ciclo", 0.75);
    row("simulations left", "simulations_completed", 3, 1, "1 / 3", "Faltam 2 simulados", 1.0 / 3);
    // A trigger the labels do not know still gets its count, just without a noun after it.
    row("unknown trigger has no unit", "streak_days", 7, 3, "3 / 7", "Faltam 4", 3.0 / 7);
    // Progress beyond the target stays visible in the label, but the percentage stops at 1.
    row("done", "questions_answered", 30, 35, "35 / 30", "Concluída", 1);
    // With a target of 0 nothing is left to do, so the mission reads as done, yet the percentage
    // is 0 because there is nothing to divide by.
    row("target zero", "active_days", 0, 0, "0 / 0", "Concluída", 0);
}

void TestProfileInsights::missionLabels()
{
    QFETCH(QString, trigger);
    QFETCH(qint64, target);
    QFETCH(qint64, progress);
    QFETCH(QString, progressLabel);
    QFETCH(QString, remaining);
    QFETCH(double, percent);
    // The temporary byte array lives until the end of this statement, and mission() copies the
    // text into a QString, so m holds no pointer into it.
    const WeeklyMission m = mission(trigger.toLatin1().constData(), target, progress);
    QCOMPARE(m.progressLabel(), progressLabel);
    QCOMPARE(m.remainingLabel(), remaining);
    // QCOMPARE compares doubles with a relative tolerance, so fractions such as 1/3 match; an
    // expected 0 needs an exact 0.
    QCOMPARE(m.progressPercent(), percent);
}

void TestProfileInsights::missionReadingAndColour_data()
{
    QTest::addColumn<Json>("mission");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<uint>("glyph");
    const auto row = [](const char *name, Json m, QRgb color, uint glyph) {
        // fromRgba keeps the alpha byte, which the QColor constructor taking a QRgb would ignore;
        // the eight-digit row depends on it.
        QTest::newRow(name) << std::move(m) << QColor::fromRgba(color) << glyph;
    };
    // A mission without an icon gets the same glyph as "rocket" in the last row, and one without a
    // colour gets the same colour as the unparsable and empty texts there.
    row("defaults", Json::object(), 0xFF8B45A3, 0xE180);
    row("six digits are opaque", Json{{"icon_color_hex", "#29b6f6"}, {"icon", "timer"}}, 0xFF29B6F6, 0xE1E0);
    // Eight digits are read with alpha first: 80 is the alpha, 29B6F6 the colour.
    row("eight digits carry alpha", Json{{"icon_color_hex", "#8029B6F6"}, {"icon", "flame"}}, 0x8029B6F6, 0xE0D2);
    row("no number sign", Json{{"icon_color_hex", "4CAF50"}, {"icon", "calendar"}}, 0xFF4CAF50, 0xE2B7);
    row("unparsable", Json{{"icon_color_hex", "#verde"}, {"icon", "clipboard"}}, 0xFF8B45A3, 0xE086);
    row("empty text", Json{{"icon_color_hex", ""}, {"icon", "rocket"}}, 0xFF8B45A3, 0xE180);
}

void TestProfileInsights::missionReadingAndColour()
{
    QFETCH(Json, mission);
    QFETCH(QColor, color);
    QFETCH(uint, glyph);
    const WeeklyMission m = WeeklyMission::fromJson(mission);
    QCOMPARE(m.iconColor, color);
    QCOMPARE(uint(m.iconData().codePoint), glyph);
}

void TestProfileInsights::missionsWeekAndCopy()
{
    // Two missions share the code "a" so that the copy below can show both being replaced. From
    // the 11th to the 15th are 4 days.
    const WeeklyMissionsData fromReply = WeeklyMissionsData::fromJson(
        parsedJson(R"({"week_start": "2026-03-09", "week_end": "2026-03-15",
                      "missions": [{"code": "a", "is_completed": true}, {"code": "b"}, {"code": "a", "progress": 3}]})"));
    QCOMPARE(fromReply.daysRemaining(), 4);
    QCOMPARE(fromReply.completedCount(), 1);
    // copyWith() returns a new mission with the claimed flag set; the reply itself is const and
    // stays as read.
    WeeklyMission claimed = fromReply.missions.at(0).copyWith(true);
    const WeeklyMissionsData after = fromReply.copyWithMission(claimed);
    QVERIFY(after.missions.at(0).isClaimed && after.missions.at(2).isClaimed); // every mission of that code
    QVERIFY(!after.missions.at(1).isClaimed);
    QCOMPARE(after.weekEnd, fromReply.weekEnd);

    const WeeklyMissionsData bare = WeeklyMissionsData::fromJson(Json::object());
    QVERIFY(bare.isEmpty());
    // Equality with the current time holds only because init() pinned the clock; a running clock
    // would have moved on between the two readings.
    QCOMPARE(bare.weekStart, Clock::now().toLocalTime());
    QCOMPARE(bare.weekEnd, bare.weekStart.addDays(6));
    // The week ended before today, and the count stops at 0 instead of going negative.
    QCOMPARE(WeeklyMissionsData::fromJson(parsedJson(R"({"week_end": "2026-03-01"})")).daysRemaining(), 0);
    // A zoned end just before Sunday's midnight is 4 days and a bit away: 4, not 5.
    test::ScopedTimeZone brasilia("America/Sao_Paulo");
    QCOMPARE(WeeklyMissionsData::fromJson(parsedJson(R"({"week_end": "2026-03-15T23:59:59-03:00"})")).daysRemaining(), 4);
}

void TestProfileInsights::pulseTexts_data()
{
    QTest::addColumn<QList<qint64>>("wapbd"); // week, active days, previous, best week, best day
    QTest::addColumn<QString>("headline");
    QTest::addColumn<QString>("support");
    QTest::addColumn<QString>("days");
    QTest::addColumn<double>("progress");
    const auto row = [](const char *name, QList<qint64> v, const char *h, const char *s, const char *d, double p) {
        QTest::newRow(name) << v << QString::fromUtf8(h) << QString::fromUtf8(s) << QString::fromUtf8(d) << p;
    };
    // The blank week has three wordings. With nothing on record it is the first week; a best day
    // alone proves earlier study but gives no best week to quote; a best week is quoted in the
    // third row.
    row("first week", {0, 0, 0, 0, 0}, "Sua primeira semana começa agora", "Responda uma questão pra começar a contar.",
        "Nenhum dia ainda", 0);
    row("blank week without a best", {0, 0, 0, 0, 20}, "Essa semana ainda está em branco", "Dá pra começar hoje.",
        "Nenhum dia ainda", 0);
    row("blank week", {0, 0, 300, 1500, 200}, "Essa semana ainda está em branco",
        "Sua melhor foi 1.5K XP. Dá pra começar hoje.", "Nenhum dia ainda", 0);
    row("best week", {1600, 5, 900, 1500, 400}, "Melhor semana da sua história",
        "São 1.6K XP e a semana ainda não acabou.", "5 dias estudados", 1);
    // The nearer goal is named. Last week was itself the best at 500, so both are 200 XP away and
    // the record is mentioned; in the next row last week is only 100 away and comes first.
    // Progress is measured against the best week: 300 / 500 = 0.6.
    row("record chase after the best week", {300, 3, 500, 500, 410}, "Sua semana está em andamento",
        "Faltam 200 XP pro seu recorde de 500.", "3 dias estudados", 0.6);
    row("passing last week", {300, 1, 400, 500, 410}, "Sua semana está em andamento",
        "Faltam 100 XP pra passar a semana passada.", "Um dia estudado", 0.6);
    row("past last week", {450, 7, 400, 500, 410}, "Você já passou a semana passada", "450 XP em 7 dias de estudo.",
        "A semana inteira", 0.9);
    row("one day", {450, 1, 400, 500, 410}, "Você já passou a semana passada", "450 XP em 1 dia de estudo.",
        "Um dia estudado", 0.9);
    // With a previous week of 0 there is nothing to have passed, so the headline stays neutral.
    row("no previous week", {200, 2, 0, 500, 100}, "Sua semana está em andamento", "200 XP em 2 dias de estudo.",
        "2 dias estudados", 0.4);
    // Equalling the best week fills the progress to 1, but the record headline needs more XP than
    // the best, as the 1600 against 1500 above has.
    row("tie with the best", {500, 4, 500, 500, 100}, "Você já passou a semana passada",
        "São 500 XP e a semana ainda não acabou.", "4 dias estudados", 1);
    // Without a best week there is nothing to divide by, so the progress is set to 1, and the XP
    // alone does not earn the record headline.
    row("best week missing", {50, 1, 0, 0, 10}, "Sua semana está em andamento",
        "São 50 XP e a semana ainda não acabou.", "Um dia estudado", 1);
}

void TestProfileInsights::pulseTexts()
{
    QFETCH(QList<qint64>, wapbd);
    QFETCH(QString, headline);
    QFETCH(QString, support);
    QFETCH(QString, days);
    QFETCH(double, progress);
    // The values go in by position, so their order must stay that of the "wapbd" column: week,
    // active days, previous, best week, best day.
    const ProfilePulse p{wapbd.at(0), wapbd.at(1), wapbd.at(2), wapbd.at(3), wapbd.at(4)};
    QCOMPARE(p.headline(), headline);
    QCOMPARE(p.support(), support);
    QCOMPARE(p.daysLine(), days);
    QCOMPARE(p.weekProgress(), progress);
    // Distances stop at 0: in the row with 1600 XP against a best of 1500, a plain subtraction
    // would give -100.
    QVERIFY(p.xpToBeatBestWeek() >= 0 && p.xpToBeatLastWeek() >= 0);
}

void TestProfileInsights::nextStepPrecedence_data()
{
    // Each row starts from the owner fixture (which claims first) and takes away what the
    // earlier rules need, so each rule is seen winning over the ones below it.
    QTest::addColumn<QStringList>("removals");
    QTest::addColumn<bool>("withWeakSpot");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("route"); // empty: none
    const auto row = [](const char *name, QStringList removals, bool weak, NextStepKind kind, const char *title,
                        const char *body, const char *route) {
        QTest::newRow(name) << removals << weak << int(kind) << QString::fromUtf8(title) << QString::fromUtf8(body)
                            << QString::fromUtf8(route);
    };
    // Removing the question count and the XP also makes the start rule apply, so this row shows
    // the claim winning over it. The next row removes the missions as well and lets start through.
    row("claim beats everything", {"/stats/questions", "/identity/xp"}, true, NextStepKind::claim,
        "Você concluiu \"30 questões\"", "São +40 XP esperando você resgatar.", "");
    row("start", {"/missions", "/stats/questions", "/identity/xp"}, true, NextStepKind::start, "Sua primeira questão",
        "Escolha uma olimpíada e responda uma. Leva 2 minutos.", "/questions");
    // The fixture has a streak of 6 days with a last activity, which puts it at risk today.
    // Without that last activity, in the next row, the streak counts as lost; both still win over
    // the weak spot.
    row("streak at risk", {"/missions"}, true, NextStepKind::streak, "Sua sequência de 6 dias para hoje",
        "Uma questão certa já segura a ofensiva.", "/questions");
    row("streak lost", {"/missions", "/streak/last_activity"}, true, NextStepKind::streak,
        "Sua sequência acabou, dá pra começar outra hoje", "Uma questão certa já liga o primeiro dia.", "/questions");
    // The accuracy of 41.4 is shown as 41%, and the subject's id goes into the route.
    row("weak spot", {"/missions", "/streak"}, true, NextStepKind::weakSpot, "Óptica",
        "41% de acerto em 12 questões. Dá pra subir isso.", "/questions?subject=s7");
    row("near emblem", {"/missions", "/streak"}, false, NextStepKind::nearEmblem, "500 questões",
        "420 de 500. Faltam 80 questões.", "/questions");
    // Taking away the focus seconds makes the student one who has never used the timer; with them
    // present, the next row falls through to the last rule.
    row("first focus", {"/missions", "/streak", "/achievements", "/stats/focus_seconds"}, false, NextStepKind::focus,
        "25 minutos de foco", "Sem celular, sem aba aberta. Só você e a prova.", "/timer");
    row("keep going", {"/missions", "/streak", "/achievements"}, false, NextStepKind::keepGoing,
        "Faltam 200 XP pro seu recorde", "Sua melhor semana foi 500 XP.", "/questions");
    // With no best week to chase the card speaks of a record week, and the next row shows that a
    // reply without any week data gets the same text.
    row("record week", {"/missions", "/streak", "/achievements", "/week/best_xp"}, false, NextStepKind::keepGoing,
        "Semana recorde em andamento", "Continue e ela fecha como a sua melhor.", "/questions");
    row("no pulse", {"/missions", "/streak", "/achievements", "/week"}, false, NextStepKind::keepGoing,
        "Semana recorde em andamento", "Continue e ela fecha como a sua melhor.", "/questions");
}

void TestProfileInsights::nextStepPrecedence()
{
    QFETCH(QStringList, removals);
    QFETCH(bool, withWeakSpot);
    QFETCH(int, kind);
    QFETCH(QString, title);
    QFETCH(QString, body);
    QFETCH(QString, route);
    Json reply = profileFixture("showcase_owner");
    for (const QString &path : removals) {
        const Json::json_pointer pointer(path.toStdString());
        // Deletes the last part of the path from its parent; for "/missions" the parent is the
        // whole reply. Erasing an absent key does nothing, so a misspelt last part would leave the
        // fixture unchanged.
        reply[pointer.parent_pointer()].erase(pointer.back());
    }
    const ProfileShowcase showcase = *ProfileShowcase::fromJson(reply);
    std::optional<PerformanceBreakdown> breakdown;
    // Óptica is a counting subject well below 75 percent, so it is the weakest pick; OBMEP at 90
    // is the strongest.
    if (withWeakSpot)
        breakdown = PerformanceBreakdown::fromJson(breakdownReply(
            Json::array({olympiadSlice("OBMEP", 10, 90)}), Json::array(), Json::array({subjectSlice("Óptica", 12, 41.4, "s7")})));
    const ProfileNextStep step = ProfileNextStep::decide(breakdown, showcase);
    QCOMPARE(int(step.kind), kind);
    QCOMPARE(step.title, title);
    QCOMPARE(step.body, body);
    QCOMPARE(step.route.value_or(QString()), route);
    // The code belongs to the claim card alone, which in turn has no route: claiming is done with
    // the code, not by opening a page.
    QCOMPARE(step.missionCode.has_value(), NextStepKind(kind) == NextStepKind::claim);
    if (step.missionCode)
        QCOMPARE(*step.missionCode, QStringLiteral("q30"));
    // A hidden breakdown never gives the weak-spot card.
    if (withWeakSpot && NextStepKind(kind) == NextStepKind::weakSpot) {
        breakdown->visible = false;
        // The row has removed missions and streak but not the achievements, so the next rule down
        // takes over.
        QCOMPARE(ProfileNextStep::decide(breakdown, showcase).kind, NextStepKind::nearEmblem);
    }
}

void TestProfileInsights::nearEmblemPhrasesAndRoutes_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<qint64>("requirement");
    QTest::addColumn<qint64>("progress");
    QTest::addColumn<QString>("phrase"); // empty: the emblem is not near
    QTest::addColumn<QString>("route");
    const auto row = [](const char *category, qint64 req, qint64 progress, const char *phrase, const char *route) {
        // The numbers are part of the row name because categories such as "streak" and "questions"
        // appear more than once.
        QTest::addRow("%s %lld of %lld", category, static_cast<long long>(progress), static_cast<long long>(req))
            << QString::fromLatin1(category) << req << progress << QString::fromUtf8(phrase) << QString::fromLatin1(route);
    };
    // 15 of 20 is exactly 75 percent, the least that counts as near. The pair at 75 and 74 of 100
    // below shows the same limit from both sides.
    row("rest", 20, 15, "Faltam 5 pausas.", "/timer");
    row("pomodoro", 8, 6, "Faltam 2 ciclos de pomodoro.", "/timer");
    row("streak", 7, 6, "Falta 1 dia seguido.", "/questions");
    row("streak", 30, 25, "Faltam 5 dias seguidos.", "/questions");
    // A level has no unit to count, so the sentence gives no number; the categories with "Falta
    // pouco." have no wording of their own either but still choose their route.
    row("level", 10, 9, "Falta subir de nível.", "/questions");
    row("questions", 100, 75, "Faltam 25 questões.", "/questions");
    row("questions", 100, 99, "Falta 1 questão.", "/questions");
    row("precision", 50, 49, "Falta 1 acerto.", "/questions");
    row("simulation", 4, 3, "Falta 1 simulado.", "/simulations");
    row("simulation", 12, 10, "Faltam 2 simulados.", "/simulations");
    row("focus", 10, 9, "Falta pouco.", "/timer");
    row("tag", 10, 9, "Falta pouco.", "/timer");
    row("cycle", 10, 9, "Falta pouco.", "/ciclo-de-estudos");
    row("ranking", 10, 9, "Falta pouco.", "/questions");
    row("questions", 100, 74, "", "");
    // A requirement of 0 is never near, which also avoids dividing by it.
    row("questions", 0, 0, "", "");
    // Progress past the requirement still counts as near, and what is left stops at 0 instead of
    // becoming -2.
    row("questions", 10, 12, "Faltam 0 questões.", "/questions");
}

void TestProfileInsights::nearEmblemPhrasesAndRoutes()
{
    QFETCH(QString, category);
    QFETCH(qint64, requirement);
    QFETCH(qint64, progress);
    QFETCH(QString, phrase);
    QFETCH(QString, route);
    Json reply = profileFixture("showcase_new");
    // Answered questions keep the start rule from winning, and the focus seconds keep the
    // first-focus rule from catching the rows whose emblem is not near; those must reach
    // keepGoing.
    reply["stats"] = Json{{"questions", 10}, {"focus_seconds", 60}};
    reply["achievements"] = Json{{"near", Json::array({Json{{"id", "n1"}, {"code", "n1"}, {"name", "Quase"}, {"tier", 5},
                                                            {"category", category}, {"requirement_value", requirement},
                                                            {"progress", progress}}})}};
    const ProfileNextStep step = ProfileNextStep::decide(std::nullopt, *ProfileShowcase::fromJson(reply));
    if (phrase.isEmpty()) {
        QCOMPARE(step.kind, NextStepKind::keepGoing);
        return;
    }
    QCOMPARE(step.kind, NextStepKind::nearEmblem);
    QCOMPARE(step.body, QStringLiteral("%1 de %2. ").arg(progress).arg(requirement) + phrase);
    QCOMPARE(step.route, std::optional(route));
    // The card takes its colour from the emblem's tier: the 5 in the reply is read as mitico.
    QCOMPARE(step.color, tierColor(EmblemTier::mitico));
}

void TestProfileInsights::weakSpotRouteEncodesTheId()
{
    Json reply = profileFixture("showcase_new");
    // The answered questions get past the start rule. No focus time is needed here, because the
    // weak spot is decided before the focus card.
    reply["stats"] = Json{{"questions", 10}};
    const ProfileShowcase showcase = *ProfileShowcase::fromJson(reply);
    const auto routeFor = [&](Json olympiads, Json enem, Json subjects) {
        return ProfileNextStep::decide(
                   PerformanceBreakdown::fromJson(breakdownReply(std::move(olympiads), std::move(enem), std::move(subjects))),
                   showcase)
            .route.value_or(QString());
    };
    // The id contains "&" and "=", which unencoded would add a second query parameter and cut the
    // id to "o1". The second olympiad is needed because a lone one never gives a weakest pick.
    QCOMPARE(routeFor(Json::array({olympiadSlice("OBF", 8, 20, "o1&subject=9"), olympiadSlice("OBA", 9, 90)}),
                      Json::array(), Json::array()),
             QStringLiteral("/questions?olympiad=o1%26subject%3D9"));
    // With no id to filter by, the card still appears and leads to the unfiltered questions.
    QCOMPARE(routeFor(Json::array({olympiadSlice("OBF", 8, 20, nullptr), olympiadSlice("OBA", 9, 90)}), Json::array(),
                      Json::array()),
             QStringLiteral("/questions"));
    // An ENEM area has its own page and passes no id, although the slice has one.
    QCOMPARE(routeFor(Json::array({olympiadSlice("OBA", 9, 90)}), Json::array({enemSlice("matematica", 9, 20)}),
                      Json::array()),
             QStringLiteral("/enem"));
}

// The class has Q_OBJECT and is declared in a .cpp, so the moc output must be included here, after
// the declaration, or its meta-object code would not be compiled.
KELVRA_TEST_CLASS(TestProfileInsights)
#include "tst_profile_insights.moc"
