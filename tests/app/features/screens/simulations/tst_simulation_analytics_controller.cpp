// The performance dashboard's service and controller against the local backend
// in-process, on a history of two handed-in exams 100 days apart: the cache read first
// unless forced, a reply stored before it is read, failures as nothing with their log
// lines, and window or source changes whose replies come back in the wrong order (held
// back by the test controls' latency on the procedure's path).

#include "features/screens/olympiads/services/olympiads_service.h"
#include "features/screens/simulations/controllers/simulation_analytics_controller.h"
#include "features/screens/simulations/services/simulation_analytics_service.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "features/screens/simulations/services/simulation_stats_cache.h"
#include "support/backend_controls.h"
#include "support/coro_test.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/request_log.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace kelvra;

namespace {

const QString kAnalyticsPath = QStringLiteral("/rest/v1/rpc/get_my_simulation_analytics");

} // namespace

class TestSimulationAnalyticsController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        OlympiadsService::instance().resetForTests();
        QVERIFY(!m_session.signUp(test::LocalSession::email("ana")).isEmpty());
        m_log = std::make_unique<test::RequestLog>(m_session.backend());
    }
    void cleanup()
    {
        m_log.reset();
        (void)control("DELETE", QStringLiteral("/__test/latency"));
        OlympiadsService::instance().resetForTests();
        m_session.stop();
    }

    // The later choice's data shows, whichever reply comes back last, and the earlier
    // reply is dropped without a notification.
    void quickChoicesShowTheLastOne_data()
    {
        QTest::addColumn<bool>("bySource");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<qint64>("simulations");
        QTest::newRow("a year, then a month") << false << int(AnalyticsWindow::year) << int(AnalyticsWindow::month) << qint64(1);
        QTest::newRow("a month, then everything") << false << int(AnalyticsWindow::month) << int(AnalyticsWindow::all) << qint64(2);
        QTest::newRow("ENEM, then olympiads") << true << int(AnalyticsSource::enem) << int(AnalyticsSource::olympiad) << qint64(1);
    }
    void quickChoicesShowTheLastOne()
    {
        QFETCH(bool, bySource);
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(qint64, simulations);
        QVERIFY(playHistory());
        SimulationAnalyticsController c;
        QList<qint64> shown;
        connect(&c, &SimulationAnalyticsController::changed, &c, [&] {
            if (c.analytics())
                shown << c.analytics()->summary.simulations;
        });
        QSignalSpy changes(&c, &SimulationAnalyticsController::changed);
        QVERIFY(control("PUT", QStringLiteral("/__test/latency"), Json{{"ms", 1500}, {"path", kAnalyticsPath}}) == 204);
        QVERIFY(test::clearReceivedRequests(m_session.backend().baseUrl()));
        bySource ? c.setSource(AnalyticsSource(first)) : c.setWindow(AnalyticsWindow(first));
        QCOMPARE(c.analyticsState(), AnalyticsLoadState::loading);
        // The first request is held back; the second goes straight through.
        QTRY_COMPARE(test::receivedRequests(m_session.backend().baseUrl(), kAnalyticsPath).size(), 1u);
        QVERIFY(control("DELETE", QStringLiteral("/__test/latency")) == 204);
        bySource ? c.setSource(AnalyticsSource(second)) : c.setWindow(AnalyticsWindow(second));
        QTRY_COMPARE(c.analyticsState(), AnalyticsLoadState::loaded);
        QCOMPARE(c.analytics()->summary.simulations, simulations);
        // The held reply arrives: stored by the service, then dropped by the controller.
        const QString firstKey = bySource ? QStringLiteral("analytics_90_") + AnalyticsSourceExt::wireValue(AnalyticsSource(first)).value()
                                          : QStringLiteral("analytics_%1_all")
                                                .arg(AnalyticsWindowExt::days(AnalyticsWindow(first)).has_value()
                                                         ? QString::number(*AnalyticsWindowExt::days(AnalyticsWindow(first)))
                                                         : QStringLiteral("all"));
        QTRY_VERIFY(SimulationStatsCache::instance().holds(firstKey));
        // A round trip of its own lets the held reply's remaining steps run first.
        auto barrier = test::runTask(c.loadRivals(true));
        QVERIFY(barrier.finished() && !barrier.failed());
        QCOMPARE(c.analytics()->summary.simulations, simulations);
        QCOMPARE(shown, (QList<qint64>{simulations, simulations, simulations}));
        QCOMPARE(changes.count(), 5); // two analytics loads started, one finished; the rivals' load
        QCOMPARE(bySource ? int(c.source()) : int(c.window()), second);
    }

    // The first load reads the cache; a loaded state is kept until a forced load; a failed
    // load shows its text and keeps what was shown; the same chip again does nothing.
    void loadsAndFailures()
    {
        QVERIFY(playHistory());
        SimulationAnalyticsController c;
        QCOMPARE(c.window(), AnalyticsWindow::quarter);
        QCOMPARE(c.analyticsState(), AnalyticsLoadState::idle);
        auto first = test::runTask(c.loadAnalytics());
        QVERIFY(first.finished() && !first.failed());
        QCOMPARE(c.analyticsState(), AnalyticsLoadState::loaded);
        QCOMPARE(c.analytics()->summary.simulations, 1);
        QCOMPARE(m_log->bodies(QStringLiteral("get_my_simulation_analytics")).back(),
                 (Json{{"p_days", 90}, {"p_source", Json()}, {"p_sections", Json()}}));
        auto again = test::runTask(c.loadAnalytics());
        QVERIFY(again.finished());
        QCOMPARE(m_log->count(QStringLiteral("get_my_simulation_analytics")), 1);
        c.setWindow(AnalyticsWindow::quarter);
        QCOMPARE(c.analyticsState(), AnalyticsLoadState::loaded);

        QVERIFY(failNext(QStringLiteral("get_my_simulation_analytics"), 500));
        QVERIFY(failNext(QStringLiteral("get_my_simulation_rivals"), 200, Json{{"success", false}, {"error", "boom"}}));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^❌ getAnalytics: ")));
        QTest::ignoreMessage(QtWarningMsg, "❌ rivals: boom");
        auto refresh = test::runTask(c.refreshAll());
        QVERIFY(refresh.finished() && !refresh.failed());
        QCOMPARE(c.analyticsState(), AnalyticsLoadState::error);
        QCOMPARE(c.analyticsError().value_or(""), u"Não foi possível carregar sua análise.");
        QCOMPARE(c.analytics()->summary.simulations, 1);
        QCOMPARE(c.rivalsState(), AnalyticsLoadState::error);
        QCOMPARE(c.rivalsError().value_or(""), u"Não foi possível carregar seus adversários.");
        QVERIFY(c.rivals().isEmpty());

        // An error is left by any load, forced or not.
        auto rivals = test::runTask(c.loadRivals());
        QVERIFY(rivals.finished() && !rivals.failed());
        QCOMPARE(c.rivalsState(), AnalyticsLoadState::loaded);
        QVERIFY(!c.rivalsError());
        QCOMPARE(m_log->bodies(QStringLiteral("get_my_simulation_rivals")).back(), (Json{{"p_limit", 10}, {"p_days", Json()}}));
        auto analytics = test::runTask(c.loadAnalytics());
        QVERIFY(analytics.finished() && !analytics.failed());
        QCOMPARE(c.analyticsState(), AnalyticsLoadState::loaded);
        QVERIFY(!c.analyticsError());
    }

    // Cached replies are read unless forced; a successful reply is stored even when it
    // then fails to read, and reads as nothing from the cache too.
    void serviceCacheAndReading()
    {
        auto &service = SimulationAnalyticsService::instance();
        auto fresh = test::runTask(service.getAnalytics(true, AnalyticsSource::all, AnalyticsWindow::year));
        QVERIFY(fresh.finished() && fresh.value());
        QCOMPARE(fresh.value()->summary.simulations, 0);
        auto cached = test::runTask(service.getAnalytics(false, AnalyticsSource::all, AnalyticsWindow::year));
        QVERIFY(cached.finished() && cached.value());
        QCOMPARE(m_log->count(QStringLiteral("get_my_simulation_analytics")), 1);

        QVERIFY(failNext(QStringLiteral("get_my_simulation_analytics"), 200,
                         Json{{"success", true}, {"by_tag", Json::array({Json{{"tag", 12}}})}}));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^❌ getAnalytics: .*tag")));
        auto mistyped = test::runTask(service.getAnalytics(true, AnalyticsSource::enem, AnalyticsWindow::month));
        QVERIFY(mistyped.finished() && !mistyped.value());
        QVERIFY(SimulationStatsCache::instance().holds(QStringLiteral("analytics_30_enem")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^❌ getAnalytics: .*tag")));
        auto fromCache = test::runTask(service.getAnalytics(false, AnalyticsSource::enem, AnalyticsWindow::month));
        QVERIFY(fromCache.finished() && !fromCache.value());
        QCOMPARE(m_log->count(QStringLiteral("get_my_simulation_analytics")), 2);

        QVERIFY(failNext(QStringLiteral("get_my_simulation_rivals"), 200, Json{{"success", true}, {"rivals", "none"}}));
        auto rivals = test::runTask(service.getRivals(true));
        QVERIFY(rivals.finished() && rivals.value());
        QVERIFY(rivals.value()->isEmpty());
        QVERIFY(SimulationStatsCache::instance().holds(QStringLiteral("rivals_10_all")));
        QVERIFY(failNext(QStringLiteral("get_my_simulation_rivals"), 200, Json::array()));
        QTest::ignoreMessage(QtWarningMsg, "❌ rivals: array");
        auto notAnObject = test::runTask(service.getRivals(true));
        QVERIFY(notAnObject.finished() && !notAnObject.value());
    }

private:
    // Two handed-in olympiad exams without answers, 100 days apart: the server's clock is
    // set back for the first (the session's token stays valid, only its end is checked).
    bool playHistory()
    {
        const Json past{{"now", QDateTime::currentDateTimeUtc().addDays(-100).toString(Qt::ISODateWithMs)}};
        return control("PUT", QStringLiteral("/__test/clock"), past) == 200 && handInOne()
            && control("PUT", QStringLiteral("/__test/clock"), Json{{"reset", true}}) == 200 && handInOne();
    }
    bool handInOne()
    {
        auto &s = SimulationService::instance();
        auto list = test::runTask(OlympiadsService::instance().getStudyList());
        if (!list.finished() || list.failed())
            return false;
        for (const Olympiad &o : list.value()) {
            const SimulationRoomConfig config = SimulationRoomConfig(SimulationType::olympiad, true)
                                                    .copyWith({.olympiadId = o.id, .olympiadName = o.shortName, .questionCount = 5, .maxMembers = 1});
            auto created = test::runTask(s.createRoom(config));
            if (!created.finished() || created.failed() || !created.value().isSuccess())
                continue;
            const QString room = created.value().data->roomId;
            auto started = test::runTask(s.startRoom(room));
            if (!started.finished() || control("PUT", QStringLiteral("/__test/clock"), Json{{"advance_ms", 60000}}) != 200)
                return false;
            auto finished = test::runTask(s.finishSimulation({}, room, false));
            return finished.finished() && finished.value().isSuccess();
        }
        return false;
    }
    int control(const QByteArray &method, const QString &path, const Json &body = Json())
    {
        return test::callControl(m_session.backend().baseUrl(), method, path, body).status;
    }
    bool failNext(const QString &procedure, int status, Json body = Json::object())
    {
        return control("POST", QStringLiteral("/__test/failures"),
                       Json{{"path", QString(QStringLiteral("/rest/v1/rpc/") + procedure)}, {"count", 1}, {"status", status}, {"body", std::move(body)}})
            == 204;
    }

    test::LocalSession m_session;
    std::unique_ptr<test::RequestLog> m_log;
};

KELVRA_TEST_CLASS(TestSimulationAnalyticsController)
#include "tst_simulation_analytics_controller.moc"
