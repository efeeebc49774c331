// "get_study_cycle_dashboard" on a cycle built by hand through the engine's procedures:
// study registered on either side of a Brasília midnight that is also the start of a week
// (the same UTC date), weeks from Monday listed oldest first with one current, only days
// with data, weekdays from Sunday, the previous range, the sort orders, a done block, and
// the group filter that refuses another student's group.

#include "../cycle_service_session.h"
#include "core/db/study_cycle_dashboard.h"
#include "support/coro_test.h"
#include "support/multi_test.h"
#include "support/rpc_calls.h"

#include <QTest>

using namespace kelvra;

class TestDashboardProcedure : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(m_world.start()); }
    void cleanup() { m_world.stop(); }
    void weeksAndDaysFollowTheBrasiliaCalendar();
    void rangesStartOnMondays_data();
    void rangesStartOnMondays();
    void anotherStudentsGroupIsRefused();

private:
    static QString topicOf(const Json &state)
    {
        for (const Json &b : readArray(state, "blocks"))
            if (!readString(b, "topic_id").isEmpty())
                return readString(b, "topic_id");
        return {};
    }
    test::CycleServiceSession m_world;
};

void TestDashboardProcedure::weeksAndDaysFollowTheBrasiliaCalendar()
{
    // Monday 8 June 2026, 01:00 in Brasília (04:00 UTC): the week began an hour ago.
    Clock::setFixed(QDateTime(QDate(2026, 6, 8), QTime(4, 0), Qt::UTC));
    const Json blocks = test::callRpc(QStringLiteral("get_study_cycle_round_blocks"), Json::object());
    QVERIFY2(!blocks.contains("__error"), blocks.dump().c_str());
    const QString topic = topicOf(blocks);
    QVERIFY(!topic.isEmpty());
    // Sunday 23:00 and Monday 00:30 in Brasília: both 8 June in UTC.
    for (const auto &[at, minutes] : {std::pair{"2026-06-08T02:00:00Z", 30}, std::pair{"2026-06-08T03:30:00Z", 20}}) {
        const Json r = test::callRpc(QStringLiteral("mark_topic_studied_manual"),
                                     Json{{"p_topic_id", topic}, {"p_minutes", minutes}, {"p_studied_at", at}});
        QVERIFY2(!r.contains("__error"), r.dump().c_str());
    }
    // One block done this week, by the button.
    const QString blockId = readString(readArray(blocks, "blocks").at(0), "id");
    const Json done = test::callRpc(QStringLiteral("complete_study_block"), Json{{"p_block_id", blockId}, {"p_minutes", 25}});
    QVERIFY2(!done.contains("__error"), done.dump().c_str());

    const Json reply = test::callRpc(QStringLiteral("get_study_cycle_dashboard"), Json{{"p_weeks", 4}, {"p_group_id", nullptr}});
    QVERIFY2(reply.is_object() && !reply.contains("__error"), reply.dump().c_str());
    const StudyCycleDashboard d = StudyCycleDashboard::fromJson(reply);
    QCOMPARE(d.weeksRequested, 4);
    QCOMPARE(d.today, QDate(2026, 6, 8));
    QCOMPARE(d.weekStart, QDate(2026, 6, 8));
    QCOMPARE(d.rangeFrom, QDate(2026, 5, 18));
    QVERIFY(!d.groupId);

    QList<QDate> starts;
    QList<bool> current;
    for (const DashWeek &w : d.weeks) {
        starts << w.weekStart;
        current << w.isCurrent;
    }
    QCOMPARE(starts, (QList<QDate>{QDate(2026, 5, 18), QDate(2026, 5, 25), QDate(2026, 6, 1), QDate(2026, 6, 8)}));
    QCOMPARE(current, (QList<bool>{false, false, false, true}));
    // Sunday's half hour in the week that ended, Monday's 20 minutes and the block in this one
    // (credited by the button, so by hand too).
    QCOMPARE(d.weeks[2].investedSeconds, 1800);
    QCOMPARE(d.weeks[2].manualSeconds, 1800);
    QCOMPARE(d.weeks[3].investedSeconds, 1200 + 1500);
    QCOMPARE(d.weeks[3].manualSeconds, 1200 + 1500);
    QCOMPARE(d.weeks[3].realSeconds(), 0);
    QCOMPARE(d.weeks[3].blocksDone, 1);
    // The round began in the week of 1 June: its blocks are that week's plan; this week's
    // target is the engine's weekly one.
    QVERIFY(d.weeks[2].blocksPlanned >= 1);
    QVERIFY(d.weeks[2].targetSeconds > 0);
    QVERIFY(d.weeks[3].targetSeconds > 0);

    QList<QDate> days;
    for (const DashDay &day : d.days)
        days << day.day;
    QCOMPARE(days, (QList<QDate>{QDate(2026, 6, 7), QDate(2026, 6, 8)}));
    QCOMPARE(d.days[0].investedSeconds, 1800);
    QCOMPARE(d.days[1].blocksDone, 1);
    QCOMPARE(int(d.weekday.size()), 7);
    QCOMPARE(d.weekday[0].investedSeconds, 1800); // Sunday
    QCOMPARE(d.weekday[1].investedSeconds, 2700); // Monday
    QCOMPARE(d.weekday[1].activeDays, 1);

    QCOMPARE(d.summary.totals.investedSeconds, 4500);
    QCOMPARE(d.summary.activeDays, 2);
    QCOMPARE(d.summary.weeksCount, 4);
    QCOMPARE(d.summary.prev.investedSeconds, 0);
    QVERIFY(d.summary.adherence);
    QCOMPARE(*d.summary.adherence, 4500.0 / double(d.summary.totals.targetSeconds));
    // Lists in the orders the client relies on.
    QVERIFY(!d.subjects.empty());
    for (size_t i = 1; i < d.subjects.size(); ++i)
        QVERIFY(d.subjects[i - 1].investedSeconds >= d.subjects[i].investedSeconds);
    QCOMPARE(d.top.at(0).topicId, topic);
    QCOMPARE(d.top.at(0).investedSeconds, 4500);
    for (size_t i = 1; i < d.pace.size(); ++i)
        QVERIFY(d.pace[i - 1].targetDate <= d.pace[i].targetDate);
    QCOMPARE(int(d.groups.size()), 1);
    QCOMPARE(d.groups[0].investedSeconds, 4500);
    // Registered time that studied today counts in the daily streak.
    QVERIFY(d.streak.current >= 1);
}

void TestDashboardProcedure::rangesStartOnMondays_data()
{
    QTest::addColumn<int>("weeks");
    QTest::addColumn<QDate>("from");
    // Wednesday 3 June 2026 at 02:30 UTC is still Tuesday 2 June in Brasília.
    QTest::newRow("4 weeks") << 4 << QDate(2026, 5, 11);
    QTest::newRow("12 weeks") << 12 << QDate(2026, 3, 16);
    QTest::newRow("26 weeks") << 26 << QDate(2025, 12, 8);
    QTest::newRow("52 weeks") << 52 << QDate(2025, 6, 9);
}

void TestDashboardProcedure::rangesStartOnMondays()
{
    QFETCH(int, weeks);
    QFETCH(QDate, from);
    const Json reply = test::callRpc(QStringLiteral("get_study_cycle_dashboard"), Json{{"p_weeks", weeks}, {"p_group_id", nullptr}});
    const StudyCycleDashboard d = StudyCycleDashboard::fromJson(reply);
    QCOMPARE(d.today, QDate(2026, 6, 2));
    QCOMPARE(d.weekStart, QDate(2026, 6, 1));
    QCOMPARE(d.rangeFrom, from);
    QCOMPARE(int(d.weeks.size()), weeks);
    QCOMPARE(d.weeks.front().weekStart, from);
    QVERIFY(d.weeks.back().isCurrent);
    QVERIFY(d.days.empty());
    // Another span is refused.
    const Json bad = test::callRpc(QStringLiteral("get_study_cycle_dashboard"), Json{{"p_weeks", weeks + 1}});
    QVERIFY(readString(bad, "__error").contains(QStringLiteral("invalid_weeks")));
}

void TestDashboardProcedure::anotherStudentsGroupIsRefused()
{
    const Json all = test::callRpc(QStringLiteral("get_study_cycle_dashboard"), Json{{"p_weeks", 12}, {"p_group_id", nullptr}});
    const QString mine = readString(readArray(all, "groups").at(0), "group_id");
    QVERIFY(!mine.isEmpty());
    const Json own = test::callRpc(QStringLiteral("get_study_cycle_dashboard"), Json{{"p_weeks", 12}, {"p_group_id", mine}});
    QCOMPARE(readString(own, "group_id"), mine);

    // A second student with a cycle of her own.
    const QString other = m_world.session().signUp(test::LocalSession::email("outra"));
    QVERIFY(!other.isEmpty());
    const test::ControlReply fixture = test::callControl(m_world.session().backend().baseUrl(), "PUT",
                                                         QStringLiteral("/__test/study_cycle_fixture"),
                                                         Json{{"user_id", other}, {"preset", "small"}});
    QVERIFY(fixture.json.contains("group_ids") && !fixture.json["group_ids"].empty());
    const QString hers = QString::fromStdString(fixture.json["group_ids"][0].get<std::string>());
    QVERIFY(!hers.isEmpty());
    QVERIFY(m_world.session().signIn(test::LocalSession::email("ciclista")));
    const Json refused = test::callRpc(QStringLiteral("get_study_cycle_dashboard"), Json{{"p_weeks", 12}, {"p_group_id", hers}});
    QVERIFY2(readString(refused, "__error").contains(QStringLiteral("group_not_found")), refused.dump().c_str());
}

KELVRA_TEST_CLASS(TestDashboardProcedure)
#include "tst_dashboard_procedure.moc"
