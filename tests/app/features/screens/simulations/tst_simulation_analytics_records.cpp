// The analytics and rival records read from reply fixtures: the rounding of lenient
// numbers, which mistyped values fail a whole reply and which read as empty, the ranked
// tags, the hidden meetings and the rival's name.

#include "features/screens/simulations/models/analytics_json.h"
#include "features/screens/simulations/models/sim_analytics.h"
#include "features/screens/simulations/models/sim_rival.h"
#include "core/models/simulation_parse_error.h"
#include "support/json_metatype.h"
#include "support/multi_test.h"
#include "simulation_test_support.h"

#include <QTest>
#include <limits>

using namespace kelvra;

namespace {

// A reply whose every section holds one entry, with one key replaced by the test.
Json analyticsFixture()
{
    // The numbers are picked so that reading them shows: accuracy 62.5 and 120.5 seconds sit on a
    // half, distinct_tags is a number sent as text, and the slow question's tags mix a text with
    // the number 7. Rows below spell out results from these values, so changing one here means
    // changing those expectations too.
    return test::simJson(R"({"success":true,"period":{"source":"enem","tags_overlap":true,"days":30,"from":"2026-01-01T00:00:00Z","min_sample":5},
      "summary":{"simulations":3,"questions_answered":40,"correct":25,"wrong":15,"accuracy_pct":62.5,"blank":2,
                 "avg_seconds_per_question":41.4,"total_seconds":1700,"timed_out_count":1,"distinct_tags":"7"},
      "by_tag":[{"tag":"porcentagem","total":10,"correct":6,"accuracy_pct":60,"avg_difficulty":4.5,"delta_vs_me":-2.5,
                 "enough_sample":true,"source":"enem","avg_seconds":30}],
      "weaknesses":[{"tag":"porcentagem","total":10,"correct":6,"accuracy_pct":60}],"strengths":[],
      "by_difficulty":[{"difficulty":4,"band":"media","total":10,"correct":6,"accuracy_pct":60,"expected_pct":60,"delta":0.9,"avg_seconds":30}],
      "by_axis":[{"axis":"discipline","name":"Matemática","total":40,"correct":25,"accuracy_pct":63,"avg_seconds":41},
                 {"axis":"olympiad","name":"OBMEP","total":5,"correct":1,"accuracy_pct":20,"avg_seconds":50}],
      "by_year":[{"year":2023,"total":40,"correct":25,"accuracy_pct":63}],
      "time":{"avg_seconds_correct":30,"avg_seconds_wrong":55,"tracked_questions":38,"ratio_wrong_over_correct":1.83,
              "slowest_wrong":[{"source":"enem","seconds":120.5,"difficulty":6.7,"tags":["porcentagem",7],"question_id":9001,
                                "completed_at":"2026-01-02T10:00:00Z"}]},
      "trend":[{"simulation_id":"s1","title":"Simulado","source":"enem","completed_at":"2026-01-02T10:00:00Z","score_pct":62,
                "total_questions":40,"answered":38,"seconds_per_question":41,"timed_out":false,"is_multiplayer":false}]})");
}

// The fixture with the value at a path ("section/index/key" or "section/key") replaced.
Json analyticsWith(const QString &path, const Json &value)
{
    // Each call builds its own reply, so a value replaced for one row can't leak into the next.
    Json reply = analyticsFixture();
    const QStringList parts = path.split(u'/');
    // The pointer walks down inside the reply itself, so the assignment after the loop changes the
    // reply and not a copy of one of its sections.
    Json *at = &reply;
    for (const QString &part : parts) {
        bool isIndex = false;
        const int index = part.toInt(&isIndex);
        // A part that parses as an integer picks a list element and any other part an object key:
        // "by_tag/0/tag" goes to by_tag, then its first entry, then that entry's tag. An object
        // key made only of digits could not be reached this way.
        at = isIndex ? &(*at)[size_t(index)] : &(*at)[part.toStdString()];
    }
    *at = value;
    return reply;
}

} // namespace

// Qt Test pairs each slot with the _data slot of the same name: the _data slot fills a table, and
// the test slot runs once per row, fetching its columns by name. A renamed slot or column
// therefore has to be renamed in both places.
class TestSimulationAnalyticsRecords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void roundedIntegers_data()
    {
        QTest::addColumn<Json>("value");
        QTest::addColumn<qint64>("read");
        QTest::newRow("a half rounds up") << Json(66.5) << qint64(67);
        // The two negative halves tell rounding away from zero apart from adding a half and
        // flooring, which would give -2 for -2.5 and 0 for -0.5.
        QTest::newRow("a negative half rounds away from zero") << Json(-2.5) << qint64(-3);
        QTest::newRow("below a half rounds down") << Json(2.49) << qint64(2);
        QTest::newRow("minus a half") << Json(-0.5) << qint64(-1);
        QTest::newRow("an integer as it is") << Json(41) << qint64(41);
        QTest::newRow("a decimal text") << Json("42") << qint64(42);
        // Text counts as a number only when it is a whole one: "42" reads as 42, while "66.5"
        // reads as 0 and not as 67.
        QTest::newRow("a text with a decimal point") << Json("66.5") << qint64(0);
        QTest::newRow("a word") << Json("muito") << qint64(0);
        QTest::newRow("null") << Json() << qint64(0);
        QTest::newRow("a flag") << Json(true) << qint64(0);
        QTest::newRow("a list") << Json::array({3}) << qint64(0);
        // Converting a double this large straight to a 64-bit integer is undefined in C++, so the
        // expected result is the largest qint64.
        QTest::newRow("beyond the range") << Json(1e300) << std::numeric_limits<qint64>::max();
    }
    void roundedIntegers()
    {
        QFETCH(Json, value);
        QTEST(analytics_json::roundedInt(value), "read");
    }

    // A mistyped text or strict number fails the whole reply; a lenient number never
    // does, and a list or object of another type reads as empty.
    void analyticsReplies_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<Json>("value");
        // The text sums up one record: the number of tags, the rounded accuracy, the blank count,
        // whether the time section is there, the first slow question as seconds/difficulty, and
        // the ratio.
        QTest::addColumn<QString>("read"); // "fails", or what the record shows
        // This row puts back the value already there, giving the baseline for the others: 62.5
        // becomes 63 and 120.5 becomes 121, but the difficulty 6.7 reads as 6, cut off and not
        // rounded.
        QTest::newRow("as sent") << "summary/simulations" << Json(3) << "tags 1 pct 63 blank 2 time 1 slow 121/6 ratio 1.83";
        // Same text form as the failing rows below, but accuracy is a lenient number, so it drops
        // to 0 and the rest of the reply still reads.
        QTest::newRow("accuracy as a decimal text") << "summary/accuracy_pct" << Json("62.5") << "tags 1 pct 0 blank 2 time 1 slow 121/6 ratio 1.83";
        QTest::newRow("a tag's name as a number") << "by_tag/0/tag" << Json(7) << "fails";
        QTest::newRow("a tag's difficulty as text") << "by_tag/0/avg_difficulty" << Json("4.5") << "fails";
        QTest::newRow("a tag's source as a number") << "by_tag/0/source" << Json(1) << "fails";
        QTest::newRow("an expectation as text") << "by_difficulty/0/expected_pct" << Json("60") << "fails";
        QTest::newRow("the ratio as text") << "time/ratio_wrong_over_correct" << Json("1.83") << "fails";
        // A null stands for the absent value here: the optional ratio ends up unset, where text in
        // its place fails the reply.
        QTest::newRow("the ratio absent") << "time/ratio_wrong_over_correct" << Json() << "tags 1 pct 63 blank 2 time 1 slow 121/6 ratio none";
        QTest::newRow("a trend title as a number") << "trend/0/title" << Json(3) << "fails";
        // A time section of the wrong type leaves the whole optional unset, unlike the summary,
        // which stays present with zeros when it comes as a list.
        QTest::newRow("time as a list") << "time" << Json::array() << "tags 1 pct 63 blank 2 time none";
        QTest::newRow("the tags as an object") << "by_tag" << Json::object() << "tags 0 pct 63 blank 2 time 1 slow 121/6 ratio 1.83";
        // An entry that is no object is skipped, so the one-entry list comes out empty, whereas an
        // object entry with a mistyped name fails everything.
        QTest::newRow("a tag entry that is text") << "by_tag/0" << Json("porcentagem") << "tags 0 pct 63 blank 2 time 1 slow 121/6 ratio 1.83";
        QTest::newRow("the summary as a list") << "summary" << Json::array({1}) << "tags 1 pct 0 blank 0 time 1 slow 121/6 ratio 1.83";
        QTest::newRow("a slow question's tags as text") << "time/slowest_wrong/0/tags" << Json("porcentagem")
                                                        << "tags 1 pct 63 blank 2 time 1 slow 121/6 ratio 1.83";
    }
    void analyticsReplies()
    {
        QFETCH(QString, path);
        QFETCH(Json, value);
        const Json reply = analyticsWith(path, value);
        QString read;
        try {
            const SimAnalytics a = SimAnalytics::fromJson(reply);
            read = QStringLiteral("tags %1 pct %2 blank %3 time ").arg(a.byTag.size()).arg(a.summary.accuracyPct).arg(a.summary.blank);
            if (!a.time) {
                read += QStringLiteral("none");
            } else {
                read += QStringLiteral("1 slow %1/%2 ratio %3")
                            .arg(a.time->slowestWrong.value(0).seconds)
                            .arg(a.time->slowestWrong.value(0).difficulty.value_or(-1))
                            .arg(a.time->ratioWrongOverCorrect ? QString::number(*a.time->ratioWrongOverCorrect) : QStringLiteral("none"));
            }
        } catch (const SimulationParseError &) {
            // Only the parse error counts as a failed reply; any other exception leaves the slot
            // and is not taken for an expected failure.
            read = QStringLiteral("fails");
        }
        QTEST(read, "read");
    }

    // Everything of the fixture as the dashboard reads it.
    void analyticsFields()
    {
        const SimAnalytics a = SimAnalytics::fromJson(analyticsFixture());
        QCOMPARE(a.period.source, u"enem");
        QVERIFY(a.period.tagsOverlap);
        QCOMPARE(a.summary.avgSecondsPerQuestion, 41);
        QCOMPARE(a.summary.distinctTags, 7);
        QCOMPARE(a.summary.timedOutCount, 1);
        QCOMPARE(a.byTag.first().deltaVsMe, -3);
        QCOMPARE(a.byTag.first().avgDifficulty, 4.5);
        QVERIFY(a.byTag.first().enoughSample);
        // The fixture's 0.9 reads as 0, so this optional delta is cut off, while the tag's delta
        // of -2.5 above is rounded to -3. The fallback of -1 keeps an unset delta from passing as
        // 0.
        QCOMPARE(a.byDifficulty.first().delta.value_or(-1), 0);
        QCOMPARE(a.weaknesses.first().tag, u"porcentagem");
        // The fixture has two axis entries, a discipline and an olympiad, and disciplines() keeps
        // just the first kind.
        QCOMPARE(a.disciplines().size(), 1);
        QCOMPARE(a.disciplines().first().name, u"Matemática");
        // A number inside this list turns into text, although a number as the name of a by_tag
        // entry fails the reply.
        QCOMPARE(a.time->slowestWrong.first().tags, QStringList({QStringLiteral("porcentagem"), QStringLiteral("7")}));
        QCOMPARE(a.time->slowestWrong.first().source, u"enem");
        // Defaults of entries that leave everything out.
        const SimAnalytics bare = SimAnalytics::fromJson(test::simJson(R"({"by_tag":[{}],"by_axis":[{}],"time":{"slowest_wrong":[{}]}})"));
        QCOMPARE(bare.byTag.first().tag, u"—");
        QCOMPARE(bare.byAxis.first().axis, u"discipline");
        QCOMPARE(bare.byAxis.first().name, u"—");
        // The default source depends on the record: a slow question without one counts as
        // "olympiad", the period as "all".
        QCOMPARE(bare.time->slowestWrong.first().source, u"olympiad");
        QVERIFY(!bare.time->slowestWrong.first().difficulty);
        QCOMPARE(bare.period.source, u"all");
    }

    void emptySummary_data()
    {
        QTest::addColumn<qint64>("simulations");
        QTest::addColumn<qint64>("answered");
        QTest::addColumn<bool>("empty");
        QTest::newRow("three simulations, nothing answered") << qint64(3) << qint64(0) << true;
        // Either count at zero makes the summary empty, so answers without a simulation are not
        // enough.
        QTest::newRow("no simulation") << qint64(0) << qint64(4) << true;
        QTest::newRow("one answered") << qint64(1) << qint64(1) << false;
    }
    void emptySummary()
    {
        QFETCH(qint64, simulations);
        QFETCH(qint64, answered);
        const AnalyticsSummary s = AnalyticsSummary::fromJson(Json{{"simulations", simulations}, {"questions_answered", answered}});
        QTEST(s.isEmpty(), "empty");
    }

    void rankedTags_data()
    {
        QTest::addColumn<Json>("tags");
        QTest::addColumn<QString>("ranked");
        // c leads with 12 answers despite its 90 percent; a and b tie at 10, so b with 20 percent
        // comes before a with 40.
        QTest::newRow("most answered first, then the weaker")
            << test::simJson(R"([{"tag":"a","total":10,"accuracy_pct":40},{"tag":"b","total":10,"accuracy_pct":20},{"tag":"c","total":12,"accuracy_pct":90}])")
            << "c 12/90, b 10/20, a 10/40";
        // Totals of 10.4, "10" and 9.5 all become 10, which leaves accuracy to decide: 20, 30,
        // then 49.6 shown as 50. Ranking the raw totals would have put a first.
        QTest::newRow("rounded before ranking")
            << test::simJson(R"([{"tag":"a","total":10.4,"accuracy_pct":30},{"tag":"b","total":"10","accuracy_pct":49.6},{"tag":"c","total":9.5,"accuracy_pct":20}])")
            << "c 10/20, a 10/30, b 10/50";
    }
    void rankedTags()
    {
        QFETCH(Json, tags);
        const SimAnalytics a = SimAnalytics::fromJson(Json{{"by_tag", tags}});
        QStringList out;
        for (const TagPerformance &t : a.rankedTags())
            out << QStringLiteral("%1 %2/%3").arg(t.tag).arg(t.total).arg(t.accuracyPct);
        QTEST(out.join(QStringLiteral(", ")), "ranked");
        // The reply's own order stays as it came.
        QCOMPARE(a.byTag.first().tag, u"a");
    }

    void rivals_data()
    {
        QTest::addColumn<Json>("rival");
        QTest::addColumn<QString>("read"); // name | username | hidden | meetings, or "fails"
        // Only the first two entries carry an outcome, so the rest read as neither win nor loss
        // and the row shows WL---. The null title is accepted, unlike a title that is a number.
        const Json five = test::simJson(R"([{"outcome":"win"},{"outcome":"loss"},{},{"title":null},{"room_id":"r5","my_score":66.5}])");
        // Hidden meetings are the total less those listed, here 7 - 5 = 2. With a total of 3 the
        // difference would be -2, and the result stops at 0.
        QTest::newRow("two meetings not listed") << Json{{"name", "Bia"}, {"h2h_total", 7}, {"head_to_head", five}} << "Bia | none | 2 | WL---";
        QTest::newRow("all listed") << Json{{"name", "Bia"}, {"h2h_total", 5}, {"head_to_head", five}} << "Bia | none | 0 | WL---";
        QTest::newRow("fewer meetings than listed") << Json{{"name", "Bia"}, {"h2h_total", 3}, {"head_to_head", five}} << "Bia | none | 0 | WL---";
        QTest::newRow("no total") << Json{{"name", "Bia"}} << "Bia | none | 0 | ";
        QTest::newRow("blank name: the username trimmed") << Json{{"name", "   "}, {"username", "  bia_22 "}} << "bia_22 | bia_22 | 0 | ";
        QTest::newRow("name trimmed") << Json{{"name", " Bia Souza "}, {"username", "bia"}} << "Bia Souza | bia | 0 | ";
        // A blank username stays present as an empty text, while an absent one shows as "none"; in
        // both cases the name falls back to "Usuário".
        QTest::newRow("both blank") << Json{{"name", ""}, {"username", " "}} << "Usuário |  | 0 | ";
        QTest::newRow("both absent") << Json::object() << "Usuário | none | 0 | ";
        QTest::newRow("a name that is a number") << Json{{"name", 5}} << "fails";
        QTest::newRow("a meeting title that is a number") << Json{{"head_to_head", Json::array({Json{{"title", 2}}})}} << "fails";
        // The list reads as empty and does not fail, so both meetings of the total count as
        // hidden.
        QTest::newRow("meetings that are no list") << Json{{"h2h_total", 2}, {"head_to_head", "x"}} << "Usuário | none | 2 | ";
    }
    void rivals()
    {
        QFETCH(Json, rival);
        QString read;
        try {
            const SimRival r = SimRival::fromJson(rival);
            QString meetings;
            for (const HeadToHeadMatch &m : r.headToHead)
                meetings += m.isWin() ? u'W' : m.isLoss() ? u'L' : u'-';
            read = QStringLiteral("%1 | %2 | %3 | %4").arg(r.name, r.username.value_or(QStringLiteral("none"))).arg(r.hiddenMatches()).arg(meetings);
        } catch (const SimulationParseError &) {
            read = QStringLiteral("fails");
        }
        QTEST(read, "read");
    }

    void meetingFields()
    {
        const SimRival r = SimRival::fromJson(test::simJson(R"({"user_id":"u1","avatar_config":[1],"my_avg_score":49.5,"their_avg_seconds":"80",
            "head_to_head":[{"room_id":"r1","completed_at":"2026-03-01T12:00:00Z","my_score":66.5,"their_score":-2.5},{}]})"));
        QCOMPARE(r.userId, u"u1");
        // A list where the avatar's object belongs is replaced by an empty object, so the field
        // can still be used as one.
        QVERIFY(r.avatarConfig.is_object() && r.avatarConfig.empty());
        QCOMPARE(r.myAvgScore, 50);
        QCOMPARE(r.theirAvgSeconds, 80);
        const HeadToHeadMatch &m = r.headToHead.first();
        QCOMPARE(m.myScore, 67);
        QCOMPARE(m.theirScore, -3);
        // QDateTime compares points in time, so the check holds in whatever time zone the test
        // runs. A missing date would give the invalid fallback and fail.
        QCOMPARE(m.completedAt.value_or(QDateTime()), QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC).toLocalTime());
        // The second meeting is an empty object, so the remaining checks cover the defaults: a
        // stock title, a tie and no date.
        QCOMPARE(r.headToHead.last().title, u"Simulado");
        QCOMPARE(r.headToHead.last().outcome, u"tie");
        QVERIFY(!r.headToHead.last().completedAt);
    }
};

KELVRA_TEST_CLASS(TestSimulationAnalyticsRecords)
#include "tst_simulation_analytics_records.moc"
