// The calendar service over the in-process backend with a fixed clock: both years asked
// at once, rows ordered by their start text across years, the day-long cache, the
// refresh throttle's seconds, and failures that cache nothing.

#include "core/services/cloudflare_exception.h"
#include "core/services/cloudflare_service.h"
#include "features/screens/calendar/services/calendar_service.h"
#include "platform/async/clock.h"
#include "support/backend_controls.h"
#include "support/coro_test.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/request_log.h"

#include <QTest>

using namespace kelvra;
using kelvra::test::LocalSession;

namespace {

// Fills in a complete, readable row whose title repeats its id. The hand-written rows in the tests
// below differ from it on purpose by missing fields or by a number in place of the start text.
Json serviceRow(const char *id, int year, const char *start)
{
    return Json{{"id", id}, {"olympiad_id", "ol-1"}, {"year", year}, {"type", "prova"}, {"title", id},
                {"start_date", start}, {"all_day", true}};
}

// Keeps the order of the events, so comparing two of these lists checks the sorting as well as the
// contents.
QStringList serviceIds(const QList<CalendarEvent> &events)
{
    QStringList ids;
    for (const CalendarEvent &e : events)
        ids << e.id();
    return ids;
}

} // namespace

// Each test starts its own backend session and measures the service by the requests that reach it.
// One uncached load of 2026 and 2027 costs two requests, so the expected counts go 2, 4, 6, and an
// unchanged count means the answer came from the cache or was refused locally. The first load of a
// test is expected to go out, so no cached rows or refresh stamp may carry over from the test
// before.
class TestCalendarService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt calls this before every test slot. The order matters: the edge address and the request
    // log both come from the backend, which has to be started first.
    void init()
    {
        Clock::setFixed(QDateTime(QDate(2026, 12, 16), QTime(13, 0), Qt::UTC));
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        CloudflareService::instance().configure({.baseUrl = m_session.backend().edgeUrl(), .webOrigin = QStringLiteral("https://app.kelvra.test")});
        m_log = std::make_unique<test::RequestLog>(m_session.backend());
    }
    // Undoes init() backwards: the log was built on the backend and goes before the session stops,
    // and the fixed time does not outlast the test.
    void cleanup()
    {
        m_log.reset();
        m_session.stop();
        Clock::reset();
    }

    void bothYearsSortedByStartText()
    {
        KELVRA_AWAIT(load, CalendarService::instance().loadEvents(2026, 2027));
        const QList<CalendarEvent> &events = load.value();
        const Json asked = test::receivedRequests(m_session.backend().baseUrl(), QStringLiteral("/edge/calendar"));
        QStringList years;
        for (const Json &r : asked)
            years << readString(r, "query");
        // The two requests go out together, so their arrival order is not fixed and only the
        // sorted pair can be compared.
        years.sort();
        QCOMPARE(years, (QStringList{"year=2026", "year=2027"}));
        // Relies on the backend's own rows, since this test puts none there. It also keeps the
        // loop below from passing on an empty list.
        QVERIFY(events.size() >= 70);
        QStringList starts;
        bool yearsCross = false;
        for (qsizetype i = 0; i < events.size(); ++i) {
            starts << events[i].startDate().toString(Qt::ISODate);
            if (i > 0) {
                QVERIFY(events[i - 1].startMs() <= events[i].startMs());
                // Set when a 2027 row stands directly before a 2026 row. Merely appending one
                // year's sorted rows to the other's, 2026 first, would never give such a pair.
                yearsCross |= events[i - 1].year() == 2027 && events[i].year() == 2026;
            }
        }
        // 2027's inscription window opens in December 2026, among 2026's rows.
        QVERIFY(yearsCross);
    }

    void cacheHitsAndExpiry()
    {
        KELVRA_AWAIT(first, CalendarService::instance().loadEvents(2026, 2027));
        QCOMPARE(calendarCalls(), 2);
        // One second short of the 86,400 in a day. The two seconds added further down make the age
        // 86,401, so the entry is tested on both sides of the limit but not exactly on it.
        Clock::advance(std::chrono::seconds(86'399));
        KELVRA_AWAIT(cached, CalendarService::instance().loadEvents(2026, 2027));
        QCOMPARE(calendarCalls(), 2);
        QCOMPARE(serviceIds(cached.value()), serviceIds(first.value()));
        Clock::advance(std::chrono::seconds(2)); // older than a day: asked again
        KELVRA_AWAIT(expired, CalendarService::instance().loadEvents(2026, 2027));
        QCOMPARE(calendarCalls(), 4);
        QCOMPARE(serviceIds(expired.value()), serviceIds(first.value()));
    }

    // The numbers describe a 30 second window counted from the forced load: after 10 seconds 20
    // remain, and after 10 + 21 = 31 the next forced load passes.
    void forcedRefreshThrottle()
    {
        auto &service = CalendarService::instance();
        KELVRA_AWAIT(untouched, service.secondsUntilNextRefresh(2026, 2027));
        QCOMPARE(int(untouched.value()), 0);
        // No stamp yet: a forced load goes out.
        KELVRA_AWAIT(forced, service.loadEvents(2026, 2027, true));
        QCOMPARE(calendarCalls(), 2);
        Clock::advance(std::chrono::seconds(10));
        auto early = test::runTask(service.loadEvents(2026, 2027, true));
        // Must come before the rethrow: rethrowing a null exception pointer is undefined, and a
        // failed QVERIFY leaves the slot here.
        QVERIFY(early.failed());
        try {
            std::rethrow_exception(early.outcome->error);
        } catch (const CalendarRateLimitException &e) {
            QCOMPARE(int(e.seconds()), 20);
            QCOMPARE(e.message(), QStringLiteral("Aguarde 20s para atualizar novamente."));
        } catch (...) {
            QFAIL("not the rate limit");
        }
        // The refusal comes before any request is sent. The 20 seconds read next also show that a
        // refused attempt does not start the window afresh.
        QCOMPARE(calendarCalls(), 2);
        KELVRA_AWAIT(left, service.secondsUntilNextRefresh(2026, 2027));
        QCOMPARE(int(left.value()), 20);
        // A plain load inside the throttle is answered by the cache.
        KELVRA_AWAIT(plain, service.loadEvents(2026, 2027));
        QCOMPARE(calendarCalls(), 2);
        Clock::advance(std::chrono::seconds(21));
        KELVRA_AWAIT(again, service.loadEvents(2026, 2027, true));
        QCOMPARE(calendarCalls(), 4);
    }

    void failingYearCachesNothing()
    {
        const QUrl base = m_session.backend().baseUrl();
        // Arms a single 500, so one of the two years fails and the later load succeeds without
        // anything having to be disarmed.
        QCOMPARE(test::callControl(base, "POST", QStringLiteral("/__test/failures"),
                                   Json{{"path", "/edge/calendar"}, {"count", 1}, {"status", 500}})
                     .status,
                 204);
        auto failed = test::runTask(CalendarService::instance().loadEvents(2026, 2027));
        QVERIFY(failed.failed());
        QVERIFY_THROWS_EXCEPTION(CloudflareException, std::rethrow_exception(failed.outcome->error));
        // The other year had been asked before the first answer came.
        QCOMPARE(calendarCalls(), 2);
        // Zero seconds means the failed load left no refresh stamp, so the user may retry at once.
        KELVRA_AWAIT(noStamp, CalendarService::instance().secondsUntilNextRefresh(2026, 2027));
        QCOMPARE(int(noStamp.value()), 0);
        KELVRA_AWAIT(next, CalendarService::instance().loadEvents(2026, 2027));
        QCOMPARE(calendarCalls(), 4); // nothing was cached
        QVERIFY(!next.value().isEmpty());
    }

    void unreadableRowsFailAndEmptyAnswersCache()
    {
        const QUrl base = m_session.backend().baseUrl();
        // Row b carries a number as its start. One such row fails the whole load instead of being
        // skipped, although row a and the empty 2027 are readable.
        const Json bad{{"2026", Json::array({serviceRow("a", 2026, "2026-03-01"), Json{{"id", "b"}, {"start_date", 5}}})},
                       {"2027", Json::array()}};
        QCOMPARE(test::callControl(base, "PUT", QStringLiteral("/__test/edge/calendar"), bad).status, 204);
        auto failed = test::runTask(CalendarService::instance().loadEvents(2026, 2027));
        QVERIFY(failed.failed());
        QCOMPARE(calendarCalls(), 2);

        // This time row b has a year and a proper start text but lacks the other fields
        // serviceRow() fills in, such as type and title.
        const Json unreadable{{"2026", Json::array({serviceRow("a", 2026, "2026-03-01"),
                                                    Json{{"id", "b"}, {"year", 2026}, {"start_date", "2026-01-01"}}})}};
        QCOMPARE(test::callControl(base, "PUT", QStringLiteral("/__test/edge/calendar"), unreadable).status, 204);
        QVERIFY(test::runTask(CalendarService::instance().loadEvents(2026, 2027)).failed());
        // Two more requests show that the first failed load was not cached either.
        QCOMPARE(calendarCalls(), 4);

        // An empty list is a valid answer, unlike an unreadable one, so it is cached: two failed
        // loads and one empty load make 3 x 2 = 6 requests, and the repeated load adds none.
        const Json empty{{"2026", Json::array()}, {"2027", Json::array()}};
        QCOMPARE(test::callControl(base, "PUT", QStringLiteral("/__test/edge/calendar"), empty).status, 204);
        KELVRA_AWAIT(none, CalendarService::instance().loadEvents(2026, 2027));
        QVERIFY(none.value().isEmpty());
        KELVRA_AWAIT(cachedNone, CalendarService::instance().loadEvents(2026, 2027));
        QVERIFY(cachedNone.value().isEmpty());
        QCOMPARE(calendarCalls(), 6);
    }

    void crossYearOrderIsByText()
    {
        const QUrl base = m_session.backend().baseUrl();
        // The 2026 rows are given latest first, so answering in backend order would fail. ISO
        // dates have a fixed width and sort as text in date order: 2026-01-05, 2026-11-30,
        // 2026-12-01, 2027-01-02.
        const Json rows{{"2026", Json::array({serviceRow("late-2026", 2026, "2026-11-30"), serviceRow("early-2026", 2026, "2026-01-05")})},
                        {"2027", Json::array({serviceRow("dec-open", 2027, "2026-12-01"), serviceRow("jan-2027", 2027, "2027-01-02")})}};
        QCOMPARE(test::callControl(base, "PUT", QStringLiteral("/__test/edge/calendar"), rows).status, 204);
        KELVRA_AWAIT(load, CalendarService::instance().loadEvents(2026, 2027));
        QCOMPARE(serviceIds(load.value()), (QStringList{"early-2026", "late-2026", "dec-open", "jan-2027"}));
        KELVRA_AWAIT(cached, CalendarService::instance().loadEvents(2026, 2027));
        QCOMPARE(serviceIds(cached.value()), serviceIds(load.value()));
    }

private:
    // Compares the path alone, so requests for either year count. Each match adds true, which is
    // 1.
    [[nodiscard]] int calendarCalls() const
    {
        int n = 0;
        for (const auto &e : m_log->entries())
            n += e.path == QLatin1String("/edge/calendar");
        return n;
    }

    // Declared before the log so that it is destroyed after it, should a test end without
    // cleanup().
    LocalSession m_session;
    std::unique_ptr<test::RequestLog> m_log;
};

KELVRA_TEST_CLASS(TestCalendarService)
#include "tst_calendar_service.moc"
