// Decoding the cycle dashboard reply: every rule's leniency (numbers as decimals or text,
// flags as text, dates and days), lists with stray elements, and the defaults of an
// empty reply.

#include "core/db/study_cycle_dashboard.h"
#include "platform/async/clock.h"
#include "support/json_metatype.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;

class TestDashboardJson : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void anEmptyReplyHasOnlyDefaults();
    void integersAreReadLeniently_data();
    void integersAreReadLeniently();
    void realsFlagsAndTexts_data();
    void realsFlagsAndTexts();
    void listsKeepOnlyObjectsAndDatesReduceToDays();
};

void TestDashboardJson::anEmptyReplyHasOnlyDefaults()
{
    // The instant is given in UTC and the expectations convert it to local time, so the test holds
    // in whatever time zone it runs. With no dates in the reply, today and generatedAt come from
    // the clock.
    const QDateTime fixed(QDate(2026, 3, 10), QTime(15, 0), Qt::UTC);
    ScopedFixedClock clock(fixed);
    const StudyCycleDashboard d = StudyCycleDashboard::fromJson(Json::object());
    QCOMPARE(d.weeksRequested, 0);
    QVERIFY(d.weeks.empty() && d.days.empty() && d.groups.empty() && d.top.empty() && d.pace.empty());
    QCOMPARE(d.summary.totals, DashTotals{});
    // A missing adherence has no value, which keeps it apart from a real adherence of zero.
    QVERIFY(!d.summary.adherence);
    QCOMPARE(d.streak, DashStreak{});
    QVERIFY(!d.groupId);
    QCOMPARE(d.today, fixed.toLocalTime().date());
    QCOMPARE(d.generatedAt, fixed.toLocalTime());
    // Not even an object: the same.
    QCOMPARE(StudyCycleDashboard::fromJson(Json::array()), d);
}

// A JSON number is rounded to the nearest integer, with halves going away from zero: 12.5 gives 13
// and -2.5 gives -3. Whatever cannot be read as an integer becomes 0 and raises no error.
void TestDashboardJson::integersAreReadLeniently_data()
{
    QTest::addColumn<Json>("value");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("integer") << Json(42) << qint64(42);
    QTest::newRow("decimal rounds up at a half") << Json(12.5) << qint64(13);
    QTest::newRow("decimal rounds down") << Json(12.4) << qint64(12);
    QTest::newRow("negative half away from zero") << Json(-2.5) << qint64(-3);
    QTest::newRow("text integer") << Json("7") << qint64(7);
    // Text must already be an integer: "7.5" is neither rounded to 8 nor cut to 7.
    QTest::newRow("text decimal is not an integer") << Json("7.5") << qint64(0);
    // A boolean is not taken as a number, so true gives 0 and not 1.
    QTest::newRow("boolean") << Json(true) << qint64(0);
    QTest::newRow("null") << Json(nullptr) << qint64(0);
}

void TestDashboardJson::integersAreReadLeniently()
{
    QFETCH(Json, value);
    QFETCH(qint64, expected);
    // The value is placed both at the top level and inside the summary, so the two readers must
    // follow the same rules.
    const auto d = StudyCycleDashboard::fromJson(Json{{"weeks_requested", value}, {"summary", {{"xp", value}}}});
    QCOMPARE(d.weeksRequested, expected);
    QCOMPARE(d.summary.xp, expected);
}

// The field column names the member to look at, and expected holds its text form, so one table can
// cover a real, a flag, texts and an id.
void TestDashboardJson::realsFlagsAndTexts_data()
{
    QTest::addColumn<Json>("reply");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    QTest::newRow("adherence as text") << Json{{"summary", {{"adherence", "0.8"}}}} << "adherence" << "0.8";
    // Unreadable text leaves adherence without a value; turning it into 0 would look like a
    // measured result.
    QTest::newRow("adherence unreadable") << Json{{"summary", {{"adherence", "abc"}}}} << "adherence" << "none";
    // The braces nest as list, object and pair: weeks is a list with one object in it. Dropping a
    // level would change the shape of the reply.
    QTest::newRow("current as text true") << Json{{"weeks", {{{"is_current", "true"}}}}} << "current" << "true";
    QTest::newRow("current as yes") << Json{{"weeks", {{{"is_current", "yes"}}}}} << "current" << "false";
    // An empty group object is kept in the list and filled with a default colour and icon, joined
    // here by a space.
    QTest::newRow("group defaults") << Json{{"groups", {Json::object()}}} << "group" << "#8B45A3 target";
    QTest::newRow("numeric group id as text") << Json{{"group_id", 12}} << "groupId" << "12";
}

void TestDashboardJson::realsFlagsAndTexts()
{
    QFETCH(Json, reply);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    const auto d = StudyCycleDashboard::fromJson(reply);
    QString got;
    if (field == QLatin1String("adherence"))
        got = d.summary.adherence ? QString::number(*d.summary.adherence) : QStringLiteral("none");
    else if (field == QLatin1String("current"))
        got = d.weeks.at(0).isCurrent ? QStringLiteral("true") : QStringLiteral("false");
    else if (field == QLatin1String("group"))
        got = d.groups.at(0).colorHex + QLatin1Char(' ') + d.groups.at(0).iconName;
    else
        got = d.groupId.value_or(QStringLiteral("none"));
    QCOMPARE(got, expected);
}

void TestDashboardJson::listsKeepOnlyObjectsAndDatesReduceToDays()
{
    // Stray elements are planted on purpose: a number among the weeks, a text among the top
    // topics, and a number where the neglected list should be.
    const Json reply{{"weeks", {3, {{"week_start", "2026-03-01"}}, {{"week_start", "2026-03-08T10:30:00"}}}},
                     {"days", {{{"day", "2026-03-09"}, {"invested_seconds", 600}}}},
                     {"topics", {{"top", {{{"topic_id", "a"}, {"last_studied_at", "2026-03-07T08:00:00"}}, "x"}},
                                 {"neglected", 5}}},
                     {"streak", {{"current", 2}, {"last_day", "2026-03-09"}}}};
    const auto d = StudyCycleDashboard::fromJson(reply);
    // Of the three elements sent, the number 3 is dropped and the two objects keep their order.
    QCOMPARE(d.weeks.size(), size_t(2));
    QCOMPARE(d.weeks[0].weekStart, QDate(2026, 3, 1));
    // The time part, 10:30, is discarded because a week start is a plain date.
    QCOMPARE(d.weeks[1].weekStart, QDate(2026, 3, 8));
    QCOMPARE(d.days.at(0).day, QDate(2026, 3, 9));
    QCOMPARE(d.days.at(0).investedSeconds, 600);
    QCOMPARE(d.top.size(), size_t(1));
    // The timestamp names no zone and is read as local time, which is also what this QDateTime
    // constructor assumes.
    QCOMPARE(d.top[0].lastStudiedAt, QDateTime(QDate(2026, 3, 7), QTime(8, 0)));
    // A value that is not a list at all decodes as an empty list, without failing the rest of the
    // reply.
    QVERIFY(d.neglected.empty());
    QCOMPARE(d.streak.lastDay, QDate(2026, 3, 9));
}

KELVRA_TEST_CLASS(TestDashboardJson)
#include "tst_dashboard_json.moc"
