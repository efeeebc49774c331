// The export data service on a fixed clock in a zone with daylight saving (Berlin: 30
// March 2025 has 23 hours): the figures computed from sessions (per-session truncation,
// first-appearance order, tags, breaks, a session crossing midnight, the short day) and
// taken from a dashboard, then the whole build against the local backend: the server's
// pages and their limit of 20, a failing later page, the image export sending no session
// request, the dashboard asked for the period's first to last day, and the device's
// sessions standing in once the backend is gone.

#include "features/screens/timer/history/services/history_export_figures.h"
#include "features/screens/timer/history/services/history_export_service.h"
#include "core/services/timer_cache_service.h"
#include "core/utils/study_day.h"
#include "history_fixture.h"
#include "support/multi_test.h"
#include "support/request_log.h"
#include "support/scoped_time_zone.h"

#include <QTest>
#include <QTimeZone>
#include <QUuid>

using namespace kelvra;
using kelvra::test::runTask;

namespace {
constexpr char kExportZone[] = "Europe/Berlin";

TimerSessionEntry exportSession(const QDateTime &localStart, int seconds, const QString &activity = QStringLiteral("estudo"),
                                const QStringList &tags = {})
{
    TimerSessionEntry e;
    e.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    e.startedAt = localStart;
    e.durationSeconds = seconds;
    e.activityType = activity;
    e.savedAt = localStart.addSecs(seconds);
    e.tags = tags;
    return e;
}

// A session's start on the Brasília clock, held as the device holds it (its local time):
// the machine sits in Berlin, and the days and hours the export counts are Brasília's.
QDateTime brasilia(int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2025, month, day), QTime(hour, minute), QTimeZone(-3 * 3600)).toLocalTime();
}

using Pairs = QList<std::pair<QString, int>>;

// Rows for the server: `count` sessions of 10 minutes from 1 March 06:00, one every 20
// minutes, and one on 28 February (outside March).
Json exportServerRows(int count)
{
    Json rows = Json::array();
    for (int i = 0; i < count; ++i)
        rows.push_back(Json{{"started_at", brasilia(3, 1, 6).addSecs(qint64(i) * 1200).toUTC().toString(Qt::ISODate)},
                            {"duration_seconds", 600},
                            {"activity_type", i % 4 == 3 ? "treino" : "estudo"}});
    rows.push_back(Json{{"started_at", brasilia(2, 28, 12, 0).toUTC().toString(Qt::ISODate)}, {"duration_seconds", 600}}); // February: outside
    return rows;
}
} // namespace

class TestHistoryExport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void figuresFromSessions();
    void figuresFromADashboard();
    void daysOfTheRange_data();
    void daysOfTheRange();
    void serverPages_data();
    void serverPages();
    void aFailingLaterPageEndsThePaging();
    void theImageExportAsksForNoSessions_data();
    void theImageExportAsksForNoSessions();
    void theDeviceStandsInOffline();

private:
    ExportData build(ExportSelection selection, ExportFormat format)
    {
        HistoryExportService service;
        auto run = runTask(service.buildExportData(selection, format), 60000);
        if (!run.finished())
            return {};
        return run.value();
    }
    bool seedServer(int count)
    {
        return m_world.session.control(QStringLiteral("timer_sessions"), Json{{"user_id", m_world.uid}, {"rows", exportServerRows(count)}})
               == 200;
    }

    std::unique_ptr<test::ScopedTimeZone> m_zone;
    test::HistoryWorld m_world;
};

void TestHistoryExport::init()
{
    m_zone = std::make_unique<test::ScopedTimeZone>(kExportZone);
    QVERIFY2(m_world.start(), qPrintable(m_world.session.error()));
}

void TestHistoryExport::cleanup()
{
    m_world.stop();
    m_zone.reset();
}

void TestHistoryExport::figuresFromSessions()
{
    using namespace history_figures;
    // Newest first, as the sessions reach the computation.
    const std::vector<TimerSessionEntry> sessions{
        exportSession(brasilia(3, 30, 23, 50), 40 * 60, QStringLiteral("treino"), {QStringLiteral("fisica")}),
        exportSession(brasilia(3, 30, 9, 0), 90, QStringLiteral("estudo"), {QStringLiteral("mat"), QStringLiteral("fisica")}),
        exportSession(brasilia(3, 30, 8, 0), 90, QStringLiteral("estudo"), {QStringLiteral("mat")}),
        exportSession(brasilia(3, 29, 10, 0), 50 * 60, QStringLiteral("pausa"), {QStringLiteral("quimica")}),
        exportSession(brasilia(3, 28, 7, 15), 30 * 60 + 59, QStringLiteral("estudo"), {QStringLiteral("quimica")}),
    };
    const HistoryStats stats = computeStats(sessions);
    // 40 + 1 + 1 + 50 + 30: each session truncated before the sum, the break counted too.
    QCOMPARE(stats.totalMinutes, 122);
    QCOMPARE(stats.totalSessions, 5);
    QCOMPARE(stats.averageMinutes, 24);
    QCOMPARE(stats.byActivity, (Pairs{{QStringLiteral("treino"), 40}, {QStringLiteral("estudo"), 32}, {QStringLiteral("pausa"), 50}}));
    QCOMPARE(stats.topTags, (Pairs{{QStringLiteral("quimica"), 80}, {QStringLiteral("fisica"), 41}, {QStringLiteral("mat"), 2}}));
    QCOMPARE(stats.longestSessionMinutes, 50);
    QCOMPARE(stats.uniqueDays, 3);
    QCOMPARE(computeStats({}), HistoryStats::empty());

    // The whole session on its start day and hour, also past midnight; the short day too.
    const ExportDateRange march = ExportSelection(ExportPeriod::thisMonth).effectiveRange(QDate(2025, 3, 31));
    const QMap<QDate, int> daily = computeDailyMinutes(sessions, march);
    QCOMPARE(daily.size(), 31);
    QCOMPARE(daily.firstKey(), QDate(2025, 3, 1));
    QCOMPARE(daily.lastKey(), QDate(2025, 3, 31));
    QCOMPARE(daily.value(QDate(2025, 3, 30)), 42);
    QCOMPARE(daily.value(QDate(2025, 3, 31)), 0);
    QCOMPARE(daily.value(QDate(2025, 3, 29)), 50);
    const QMap<int, int> hours = computeMinutesByHour(sessions);
    QCOMPARE(hours.size(), 24);
    QCOMPARE(hours.value(23), 40);
    QCOMPARE(hours.value(7), 30);
    QCOMPARE(hours.value(0), 0);
    // A session outside the range's days is left out of the daily map.
    const QMap<QDate, int> week = computeDailyMinutes(sessions, ExportDateRange::ofDays(QDate(2025, 3, 30), QDate(2025, 3, 31)));
    QCOMPARE(week, (QMap<QDate, int>{{QDate(2025, 3, 30), 42}}));
    QCOMPARE(monthlyFromDaily(daily), (QMap<QDate, int>{{QDate(2025, 3, 1), 122}}));
    QCOMPARE(monthlyFromDaily({{QDate(2025, 1, 31), 5}, {QDate(2025, 2, 1), 7}, {QDate(2025, 2, 28), 1}}),
             (QMap<QDate, int>{{QDate(2025, 1, 1), 5}, {QDate(2025, 2, 1), 8}}));
}

void TestHistoryExport::figuresFromADashboard()
{
    using namespace history_figures;
    const FocusDashboard board = FocusDashboard::fromJson(Json::parse(R"({
        "range": {"from": "2025-03-29", "to": "2025-03-31", "days": 3, "grain": "day"},
        "kpi": {"focus_seconds": 1000, "sessions": 3, "longest_session_seconds": 659, "active_days": 2},
        "series": [{"b": "2025-03-30", "s": 119, "n": 2, "a": 1}],
        "hours": [0, 0, 0, 0, 0, 0, 0, 0, 0, 3600, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 59],
        "activities": [{"key": "estudo", "s": 600}, {"key": "treino", "s": 300}, {"key": "estudo", "s": 130}],
        "tags": [{"tag": "a", "s": 600}, {"tag": "b", "s": 500}, {"tag": "c", "s": 400}, {"tag": "d", "s": 300},
                 {"tag": "e", "s": 200}, {"tag": "f", "s": 100}]})"));
    const HistoryStats stats = statsFrom(board);
    QCOMPARE(stats.totalMinutes, 16);
    QCOMPARE(stats.totalSessions, 3);
    QCOMPARE(stats.averageMinutes, 5); // (1000 div 3) div 60
    // A repeated key keeps its place and takes the later value.
    QCOMPARE(stats.byActivity, (Pairs{{QStringLiteral("estudo"), 2}, {QStringLiteral("treino"), 5}}));
    QCOMPARE(stats.topTags, (Pairs{{QStringLiteral("a"), 10}, {QStringLiteral("b"), 8}, {QStringLiteral("c"), 6},
                                   {QStringLiteral("d"), 5}, {QStringLiteral("e"), 3}}));
    QCOMPARE(stats.longestSessionMinutes, 10);
    QCOMPARE(stats.uniqueDays, 2);
    QCOMPARE(dailyFromDashboard(board),
             (QMap<QDate, int>{{QDate(2025, 3, 29), 0}, {QDate(2025, 3, 30), 1}, {QDate(2025, 3, 31), 0}}));
    const QMap<int, int> hours = hoursFromDashboard(board);
    QCOMPARE(hours.size(), 24);
    QCOMPARE(hours.value(9), 60);
    QCOMPARE(hours.value(23), 0);
    FocusDashboard none;
    QCOMPARE(statsFrom(none).averageMinutes, 0); // no sessions: no division
    QCOMPARE(hoursFromDashboard(none).size(), 24);
}

void TestHistoryExport::daysOfTheRange_data()
{
    QTest::addColumn<ExportSelection>("selection");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<int>("days");
    // The clock reads Monday 31 March 2025, 20:00 in Berlin (15:00 in Brasília). Berlin's
    // short and long days are whole study days like any other.
    QTest::newRow("today") << ExportSelection(ExportPeriod::today) << QDate(2025, 3, 31) << QDate(2025, 3, 31) << 1;
    QTest::newRow("this week, days ahead included") << ExportSelection(ExportPeriod::thisWeek) << QDate(2025, 3, 31)
                                                    << QDate(2025, 4, 6) << 7;
    QTest::newRow("March with its 23-hour day") << ExportSelection(ExportPeriod::thisMonth) << QDate(2025, 3, 1)
                                                << QDate(2025, 3, 31) << 31;
    QTest::newRow("the year") << ExportSelection(ExportPeriod::thisYear) << QDate(2025, 1, 1) << QDate(2025, 12, 31) << 365;
    QTest::newRow("the short day alone")
        << ExportSelection(ExportPeriod::custom, ExportDateRange::ofDays(QDate(2025, 3, 30), QDate(2025, 3, 31)))
        << QDate(2025, 3, 30) << QDate(2025, 3, 30) << 1;
    QTest::newRow("the long autumn day alone")
        << ExportSelection(ExportPeriod::custom, ExportDateRange::ofDays(QDate(2024, 10, 27), QDate(2024, 10, 28)))
        << QDate(2024, 10, 27) << QDate(2024, 10, 27) << 1;
}

void TestHistoryExport::daysOfTheRange()
{
    QFETCH(ExportSelection, selection);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(int, days);
    // The getters read the app's clock on the Brasília study day; the machine's zone plays
    // no part.
    const ExportDateRange range = selection.effectiveRange();
    QCOMPARE(range.start, StudyDay::startOf(from));
    QCOMPARE(range.end, StudyDay::startOf(to.addDays(1)));
    QCOMPARE(selection.daysInRange(), days);
    const FocusDashboardQuery query = history_figures::dashboardQuery(range);
    QCOMPARE(query.from, std::optional<QDate>(from));
    QCOMPARE(query.to, to);
    QCOMPARE(query.grain, FocusGrain::day);
    QVERIFY(!query.activity);
    QCOMPARE(history_figures::computeDailyMinutes({}, range).size(), days);
}

void TestHistoryExport::serverPages_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("listed");
    QTest::newRow("three pages, the last short") << 250 << 3 << 250;
    QTest::newRow("1,999 end with a short 20th page") << 1999 << 20 << 1999;
    QTest::newRow("2,050 stop at the 20th full page") << 2050 << 20 << 2000;
}

void TestHistoryExport::serverPages()
{
    QFETCH(int, stored);
    QFETCH(int, pages);
    QFETCH(int, listed);
    QVERIFY(seedServer(stored));
    test::RequestLog log(m_world.session.backend());
    const ExportData data = build(ExportSelection(ExportPeriod::thisMonth), ExportFormat::excel);
    QCOMPARE(log.count(QStringLiteral("timer_sessions")), pages);
    QCOMPARE(data.sessions.size(), listed);
    for (qsizetype i = 1; i < data.sessions.size(); ++i)
        QVERIFY(data.sessions[i - 1].startedAt >= data.sessions[i].startedAt);
    QVERIFY(data.sessions.last().startedAt >= brasilia(3, 1, 0));
    // The figures are the server's, over every session of the month.
    QCOMPARE(data.stats.totalSessions, stored);
    QCOMPARE(data.stats.totalMinutes, stored * 10);
    QCOMPARE(data.dailyMinutes.size(), 31);
    QCOMPARE(data.monthlyMinutes, (QMap<QDate, int>{{QDate(2025, 3, 1), stored * 10}}));
    QCOMPARE(log.count(QStringLiteral("get_focus_dashboard")), 1);
}

void TestHistoryExport::aFailingLaterPageEndsThePaging()
{
    QVERIFY(seedServer(250));
    QVERIFY(m_world.session.control(QStringLiteral("failures"),
                                    Json{{"path", test::kSessionsPath}, {"count", 1}, {"status", 503}, {"after", 1}}, "POST")
            == 204);
    test::RequestLog log(m_world.session.backend());
    const ExportData data = build(ExportSelection(ExportPeriod::thisMonth), ExportFormat::text);
    QCOMPARE(log.count(QStringLiteral("timer_sessions")), 2);
    QCOMPARE(data.sessions.size(), 100); // what came before the failure, not the device's
}

void TestHistoryExport::theImageExportAsksForNoSessions_data()
{
    QTest::addColumn<ExportSelection>("selection");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("minutes");
    QTest::newRow("this month") << ExportSelection(ExportPeriod::thisMonth) << "2025-03-01" << "2025-03-31" << 2500;
    QTest::newRow("today only") << ExportSelection(ExportPeriod::today) << "2025-03-31" << "2025-03-31" << 0;
}

void TestHistoryExport::theImageExportAsksForNoSessions()
{
    QFETCH(ExportSelection, selection);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, minutes);
    QVERIFY(seedServer(250));
    test::RequestLog log(m_world.session.backend());
    const ExportData data = build(selection, ExportFormat::image);
    QCOMPARE(log.count(QStringLiteral("timer_sessions")), 0);
    QVERIFY(data.sessions.isEmpty());
    const std::vector<Json> asked = log.bodies(QStringLiteral("get_focus_dashboard"));
    QCOMPARE(asked.size(), size_t(1));
    QCOMPARE(asked[0].value("p_from", Json()), Json(from));
    QCOMPARE(asked[0].value("p_to", Json()), Json(to));
    QCOMPARE(asked[0].value("p_grain", Json()), Json("day"));
    QVERIFY(asked[0].value("p_activity", Json(0)).is_null());
    QCOMPARE(data.stats.totalMinutes, minutes);
    int daily = 0;
    for (int m : data.dailyMinutes)
        daily += m;
    QCOMPARE(daily, minutes);
    QCOMPARE(data.minutesByHour.size(), 24);
    QCOMPARE(data.selection, selection);
}

void TestHistoryExport::theDeviceStandsInOffline()
{
    TimerCacheService cache;
    const std::vector<TimerSessionEntry> saved{
        exportSession(brasilia(3, 30, 23, 50), 40 * 60, QStringLiteral("estudo"), {QStringLiteral("mat")}),
        exportSession(brasilia(3, 30, 10, 0), 10 * 60, QStringLiteral("pausa")),
        exportSession(brasilia(3, 2, 8, 0), 90, QStringLiteral("treino")),
        exportSession(brasilia(2, 27, 8, 0), 3600), // February: outside the month
    };
    for (const TimerSessionEntry &e : saved)
        QVERIFY(runTask(cache.addSession(e)).finished());
    m_world.session.backend().stop();

    const ExportData data = build(ExportSelection(ExportPeriod::thisMonth), ExportFormat::excel);
    QCOMPARE(data.sessions.size(), 3);
    QCOMPARE(data.sessions[0].id, saved[0].id);
    QCOMPARE(data.sessions[2].id, saved[2].id);
    // Computed here: the break counts like focus, each session in whole minutes.
    QCOMPARE(data.stats.totalMinutes, 51);
    QCOMPARE(data.stats.totalSessions, 3);
    QCOMPARE(data.stats.byActivity,
             (Pairs{{QStringLiteral("estudo"), 40}, {QStringLiteral("pausa"), 10}, {QStringLiteral("treino"), 1}}));
    QCOMPARE(data.dailyMinutes.size(), 31);
    QCOMPARE(data.dailyMinutes.value(QDate(2025, 3, 30)), 50);
    QCOMPARE(data.minutesByHour.value(23), 40);
    QCOMPARE(data.monthlyMinutes, (QMap<QDate, int>{{QDate(2025, 3, 1), 51}}));

    // The image export takes no sessions, so offline it has nothing to count.
    const ExportData image = build(ExportSelection(ExportPeriod::thisWeek), ExportFormat::image);
    QVERIFY(image.sessions.isEmpty());
    QCOMPARE(image.stats, HistoryStats::empty());
    QCOMPARE(image.dailyMinutes.size(), 7);
    QCOMPARE(image.minutesByHour.size(), 24);
    QCOMPARE(image.monthlyMinutes, (QMap<QDate, int>{{QDate(2025, 3, 1), 0}, {QDate(2025, 4, 1), 0}}));
}

KELVRA_TEST_CLASS(TestHistoryExport)
#include "tst_history_export.moc"
