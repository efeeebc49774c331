// The announcements service and controller against the local backend in-process, with its
// request log: the cached copy answering without a call (an empty one too), forced
// fetches rewriting it, the server's filter and order, both failure messages, the
// controller's cache-first start with its silent refresh, failures with and without a
// list, the 30-s throttle with its whole seconds, and the selection rules.

#include "features/screens/announcements/controllers/announcements_controller.h"
#include "features/screens/announcements/services/announcements_service.h"
#include "announcements_fixture.h"
#include "platform/async/clock.h"
#include "support/coro_test.h"
#include "support/local_session.h"
#include "support/json_metatype.h"
#include "support/multi_test.h"
#include "support/request_log.h"
#include "support/rpc_calls.h"

#include <QSignalSpy>
#include <QTest>

using namespace kelvra;

namespace {
// Drives the service and the controller with requests to a local backend started for each run of a
// slot, and judges them by their results and by how many requests the log holds for the
// announcements table. putAnnouncements() replaces the server's rows and failNext() prepares a bad
// reply, so both come before the call they affect. Service instances share one cache, which lets
// fetchForced() fill it for a controller created later. Listeners on changed record the state
// during the signal, because intermediate states are gone once the awaited call returns. Expiry
// and throttling are tested by moving a fixed clock, not by waiting.
const QString kTable = QStringLiteral("announcements");
} // namespace

class TestAnnouncementsData : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void cachedCopyAnswersWithoutACall();
    void serverFiltersAndOrders();
    void failures_data();
    void failures();
    void cachedListShowsAtOnceAndRefreshesSilently();
    void firstFetchNotifiesLoadingThenTheList();
    void failureWithAndWithoutAList();
    void refreshThrottleCountsWholeSeconds();
    void selectionRules();

private:
    // Fetches past the cache and leaves the answer in it. A failed or unfinished fetch also comes
    // back as an empty list, so callers compare against a size above zero.
    QList<AnnouncementModel> fetchForced();

    test::LocalSession m_session;
    // Exists between init() and cleanup(), since it needs the backend of a started session.
    // Declared after m_session, so it is destroyed first.
    std::unique_ptr<test::RequestLog> m_log;
};

void TestAnnouncementsData::init()
{
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    m_log = std::make_unique<test::RequestLog>(m_session.backend());
}

void TestAnnouncementsData::cleanup()
{
    // The log was built on the session's backend, so it goes before that backend stops.
    m_log.reset();
    m_session.stop();
}

QList<AnnouncementModel> TestAnnouncementsData::fetchForced()
{
    AnnouncementsService service;
    auto r = test::runTask(test::fetchOutcome(service, true));
    if (!r.finished() || r.value().failed)
        return {};
    return r.value().list;
}

void TestAnnouncementsData::cachedCopyAnswersWithoutACall()
{
    AnnouncementsService service;
    // Replaces the seeded rows, so the first answer is a valid but empty list.
    QVERIFY(test::putAnnouncements(m_session, Json::array()));
    // Not forced, yet it reaches the server because there is no copy so far.
    auto first = test::runTask(test::fetchOutcome(service, false));
    QVERIFY(first.finished() && !first.value().failed);
    QVERIFY(first.value().list.isEmpty());
    QCOMPARE(m_log->count(kTable), 1);

    // An empty copy is a copy: no call. Another service instance shares the cache.
    QVERIFY(test::putAnnouncements(m_session, Json::array({test::announcementRow(1, "2026-03-01T10:00:00Z")})));
    AnnouncementsService other;
    auto cached = test::runTask(test::fetchOutcome(other, false));
    // The server now holds one row; an empty answer shows that the copy was used.
    QVERIFY(cached.value().list.isEmpty());
    QCOMPARE(m_log->count(kTable), 1);

    // Forced: always a call, and the copy is rewritten.
    auto forced = test::runTask(test::fetchOutcome(service, true));
    QCOMPARE(forced.value().list.size(), 1);
    QCOMPARE(m_log->count(kTable), 2);
    auto again = test::runTask(test::fetchOutcome(service, false));
    // One row without a further request: the forced fetch replaced the empty copy.
    QCOMPARE(again.value().list.size(), 1);
    QCOMPARE(m_log->count(kTable), 2);

    // Six hours on, the copy counts as absent.
    ScopedFixedClock clock(Clock::now());
    // The copy was written moments ago, so moving one second past its lifetime from now is enough
    // to make it stale, and a third request follows.
    clock.advance(std::chrono::milliseconds(AnnouncementsService::kCacheTtl) + std::chrono::seconds(1));
    auto stale = test::runTask(test::fetchOutcome(service, false));
    QCOMPARE(stale.value().list.size(), 1);
    QCOMPARE(m_log->count(kTable), 3);
}

void TestAnnouncementsData::serverFiltersAndOrders()
{
    // The seed: five published, newest first, and a draft nobody reads.
    const QList<AnnouncementModel> seeded = fetchForced();
    QCOMPARE(seeded.size(), 5);
    // Starts at 1 to compare each record with the one before it; equal creation times are
    // accepted.
    for (int i = 1; i < seeded.size(); ++i)
        QVERIFY(seeded.at(i - 1).createdAt >= seeded.at(i).createdAt);
    QCOMPARE(seeded.first().actionType, AnnouncementActionType::router);
    QCOMPARE(seeded.first().actionValue.value_or(QString()), QStringLiteral("/olimpiadas"));
    // The picture and the site link name this run's backend.
    const QString base = m_session.backend().baseUrl().toString();
    QVERIFY(seeded.first().imageUrl.value_or(QString()).startsWith(base + QStringLiteral("/storage/v1/object/public/figures/")));
    QCOMPARE(seeded.at(1).actionType, AnnouncementActionType::urlLauncher);
    QCOMPARE(seeded.at(1).actionValue.value_or(QString()), base + QStringLiteral("/faq"));
    QVERIFY(seeded.at(1).content.contains(QStringLiteral("](") + base + QStringLiteral("/faq)")));
    QVERIFY(std::none_of(seeded.cbegin(), seeded.cend(), [](const AnnouncementModel &a) { return a.title.contains(QStringLiteral("Rascunho")); }));

    // The rows go in as 1, 2, 3 with dates 1, 3 and 2 March, and the third is inactive. The
    // expected answer is 2 then 1, so neither insertion order nor a missing filter would pass.
    QVERIFY(test::putAnnouncements(m_session, Json::array({test::announcementRow(1, "2026-03-01T10:00:00Z"),
                                                           test::announcementRow(2, "2026-03-03T10:00:00Z"),
                                                           test::announcementRow(3, "2026-03-02T10:00:00Z", nullptr, false)})));
    const QList<AnnouncementModel> list = fetchForced();
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0).id, QStringLiteral("an-2"));
    QCOMPARE(list.at(1).id, QStringLiteral("an-1"));
    // No client writes the table.
    auto written = test::runTask(SupabaseBackend::client().from(kTable).insert(test::announcementRow(9, "2026-03-04T10:00:00Z")).execute());
    QVERIFY(written.failed());
    // The refused insert left no row behind: still the two active ones.
    QCOMPARE(fetchForced().size(), 2);
}

// An empty code column stands for an exception without a code. Only the backend's own error
// carries its message and code through; a reply with status 200 that cannot be read gives the
// general message.
void TestAnnouncementsData::failures_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<Json>("body");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("code");
    QTest::newRow("backend error") << 400 << Json{{"code", "PGRST100"}, {"message", "coluna desconhecida"}}
                                   << "Erro ao buscar comunicados: coluna desconhecida" << "PGRST100";
    // This row lacks its content and both dates, so parsing fails although the request succeeded.
    QTest::newRow("a row that does not parse") << 200 << Json::array({Json{{"id", "x"}, {"title", "Sem conteúdo"}}})
                                               << "Não foi possível carregar os comunicados." << "";
    QTest::newRow("not a list") << 200 << Json{{"rows", 1}} << "Não foi possível carregar os comunicados." << "";
}

// The fetch is forced, so no cached copy can hide the prepared reply. The closing check wants no
// copy at all: an empty list in the cache would count as a valid answer and hide the failure from
// later fetches.
void TestAnnouncementsData::failures()
{
    QFETCH(int, status);
    QFETCH(Json, body);
    QFETCH(QString, message);
    QFETCH(QString, code);
    QVERIFY(test::failNext(m_session, QStringLiteral("/rest/v1/announcements"), status, body));
    AnnouncementsService service;
    auto r = test::runTask(test::fetchOutcome(service, true));
    QVERIFY(r.finished() && r.value().failed);
    QCOMPARE(r.value().message, message);
    QCOMPARE(r.value().code.value_or(QString()), code);
    // Nothing was cached by the failure.
    QVERIFY(!test::runTask(service.readCache()).value().has_value());
}

void TestAnnouncementsData::cachedListShowsAtOnceAndRefreshesSilently()
{
    QVERIFY(test::putAnnouncements(m_session, Json::array({test::announcementRow(1, "2026-03-01T10:00:00Z", "Antigo")})));
    // This fetch puts the one-row list in the cache before the server's rows change.
    QCOMPARE(fetchForced().size(), 1);
    QVERIFY(test::putAnnouncements(m_session, Json::array({test::announcementRow(2, "2026-03-02T10:00:00Z", "Novo"),
                                                           test::announcementRow(1, "2026-03-01T10:00:00Z", "Antigo")})));
    // Drops the request made while filling the cache, so the counts below start at zero.
    m_log->clear();
    AnnouncementsController controller;
    QList<int> calls;
    QList<QString> statuses;
    // The request count is read inside the slot: a 0 there proves that the signal came before the
    // controller asked the server.
    connect(&controller, &AnnouncementsController::changed, this, [&] {
        calls << m_log->count(kTable);
        statuses << QString::number(int(controller.status()));
    });
    KELVRA_AWAIT(done, controller.init());
    // One notification, before any call: the cached list with its first record selected.
    QCOMPARE(calls, QList<int>{0});
    QCOMPARE(statuses, QList<QString>{QString::number(int(AnnouncementsStatus::success))});
    // The background request is part of what init() awaits, so it has already been logged here.
    QCOMPARE(m_log->count(kTable), 1);
    // The fresh list replaced it silently; the selection (still in it) kept.
    QCOMPARE(controller.announcements().size(), 2);
    // The fresh list puts an-2 first, so a selection reset to the first row would show up here.
    QCOMPARE(controller.selected()->id, QStringLiteral("an-1"));
    // Start-up never writes the throttle's stamp.
    KELVRA_AWAIT(refreshed, controller.refresh());
    // A stamp written by init() would still be within its 30 seconds and make this call return
    // false.
    QVERIFY(refreshed.value());
}

// With no cached copy the controller has to announce loading first. isEmpty() is true only after a
// fetch has succeeded with no rows, so a view can tell "nothing yet" from "nothing there".
void TestAnnouncementsData::firstFetchNotifiesLoadingThenTheList()
{
    QVERIFY(test::putAnnouncements(m_session, Json::array()));
    AnnouncementsController controller;
    QList<bool> emptyWhenNotified;
    QList<int> statuses;
    connect(&controller, &AnnouncementsController::changed, this, [&] {
        emptyWhenNotified << controller.isEmpty();
        statuses << int(controller.status());
    });
    QVERIFY(!controller.isEmpty()); // loading is not empty
    KELVRA_AWAIT(done, controller.init());
    QCOMPARE(statuses, (QList<int>{int(AnnouncementsStatus::loading), int(AnnouncementsStatus::success)}));
    // The same empty list gives false while loading and true once loaded.
    QCOMPARE(emptyWhenNotified, (QList<bool>{false, true}));
    QVERIFY(!controller.selected());
}

void TestAnnouncementsData::failureWithAndWithoutAList()
{
    // Without a list: the error with the service's message; retry goes back to loading.
    QVERIFY(test::failNext(m_session, QStringLiteral("/rest/v1/announcements"), 500, Json{{"code", "XX000"}, {"message", "fora do ar"}}));
    AnnouncementsController controller;
    KELVRA_AWAIT(started, controller.init());
    QCOMPARE(controller.status(), AnnouncementsStatus::error);
    QCOMPARE(controller.errorMessage().value_or(QString()), QStringLiteral("Erro ao buscar comunicados: fora do ar"));
    QList<int> statuses;
    connect(&controller, &AnnouncementsController::changed, this, [&] { statuses << int(controller.status()); });
    // The prepared failure was used up by init(), so this request gets the five seeded rows.
    KELVRA_AWAIT(retried, controller.retry());
    QCOMPARE(statuses, (QList<int>{int(AnnouncementsStatus::loading), int(AnnouncementsStatus::success)}));
    QCOMPARE(controller.announcements().size(), 5);
    QVERIFY(!controller.errorMessage());

    // With a list: a failed refresh keeps list, status and selection.
    controller.select(controller.announcements().at(2));
    const QString selected = controller.selected()->id;
    QVERIFY(test::failNext(m_session, QStringLiteral("/rest/v1/announcements"), 500, Json{{"code", "XX000"}, {"message", "fora do ar"}}));
    KELVRA_AWAIT(refreshed, controller.refresh());
    // True says that the refresh was let through by the throttle, not that it succeeded: the
    // request behind it failed.
    QVERIFY(refreshed.value());
    QCOMPARE(controller.status(), AnnouncementsStatus::success);
    QCOMPARE(controller.announcements().size(), 5);
    QCOMPARE(controller.selected()->id, selected);
    // The flag must drop after a failure too, or the controller would look busy for good.
    QVERIFY(!controller.isRefreshing());
}

void TestAnnouncementsData::refreshThrottleCountsWholeSeconds()
{
    // Fixed before the controller exists, so the stamp and the later checks share one clock that
    // moves only by the steps below.
    ScopedFixedClock clock(QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC));
    AnnouncementsController controller;
    KELVRA_AWAIT(started, controller.init());
    QList<bool> refreshingWhenNotified;
    connect(&controller, &AnnouncementsController::changed, this, [&] { refreshingWhenNotified << controller.isRefreshing(); });
    // The first refresh goes through and starts the 30-second window at 12:00:00.
    KELVRA_AWAIT(first, controller.refresh());
    QVERIFY(first.value());
    QCOMPARE(refreshingWhenNotified, (QList<bool>{true, false}));
    // Taken after the first refresh, so the final count shows what the three steps added.
    const int calls = m_log->count(kTable);
    struct Step {
        int advanceMs;
        bool ran;
        qint64 seconds;
    };
    // Advances add up. At 0.5 s, 29.5 s remain, cut to 29. At 29.1 s, 0.9 s remain, cut to 0, yet
    // the call is still refused. At 30.1 s the window is over and the call runs. So zero seconds
    // left does not by itself mean that a refresh is allowed; the return value does.
    const Step steps[] = {{500, false, 29}, {28'600, false, 0}, {1'000, true, 0}};
    for (const Step &step : steps) {
        clock.advance(std::chrono::milliseconds(step.advanceMs));
        KELVRA_AWAIT(r, controller.refresh());
        QCOMPARE(r.value(), step.ran);
        QCOMPARE(controller.secondsLeft(), step.seconds);
    }
    // Of the three steps, the last alone reached the server.
    QCOMPARE(m_log->count(kTable), calls + 1);
}

// Walks one controller through a chain of server states, so each block depends on the selection
// left by the one before. retry() fetches every time here, whereas a second refresh() within 30
// seconds would be refused.
void TestAnnouncementsData::selectionRules()
{
    QVERIFY(test::putAnnouncements(m_session, Json::array({test::announcementRow(1, "2026-03-03T10:00:00Z", "Primeiro"),
                                                           test::announcementRow(2, "2026-03-02T10:00:00Z", "Segundo")})));
    AnnouncementsController controller;
    KELVRA_AWAIT(started, controller.init());
    QCOMPARE(controller.selected()->id, QStringLiteral("an-1"));
    // Attached after init(), so start-up signals are not counted.
    QSignalSpy notified(&controller, &AnnouncementsController::changed);
    controller.select(controller.announcements().at(1));
    QCOMPARE(notified.size(), 1);
    controller.select(controller.announcements().at(1));
    QCOMPARE(notified.size(), 1); // the same record again: nobody is told

    // Still in the fresh list: the held record stays, even with a newer title.
    Json renamed = test::announcementRow(2, "2026-03-02T10:00:00Z", "Segundo, revisto");
    QVERIFY(test::putAnnouncements(m_session, Json::array({test::announcementRow(1, "2026-03-03T10:00:00Z", "Primeiro"), renamed})));
    KELVRA_AWAIT(kept, controller.retry());
    QCOMPARE(controller.selected()->id, QStringLiteral("an-2"));
    // The list was replaced, but selected() still returns the record taken earlier. The renamed
    // row has the same id and update time, so the two compare equal despite the new title.
    QCOMPARE(controller.selected()->title, QStringLiteral("Segundo"));

    // Gone from it: the first of the fresh list.
    QVERIFY(test::putAnnouncements(m_session, Json::array({test::announcementRow(3, "2026-03-04T10:00:00Z", "Terceiro"),
                                                           test::announcementRow(1, "2026-03-03T10:00:00Z", "Primeiro")})));
    KELVRA_AWAIT(moved, controller.retry());
    // an-2 is gone, and the choice falls on the new first row, not on an-1, which was selected at
    // start-up.
    QCOMPARE(controller.selected()->id, QStringLiteral("an-3"));

    // An empty list leaves nothing selected.
    QVERIFY(test::putAnnouncements(m_session, Json::array()));
    KELVRA_AWAIT(emptied, controller.retry());
    QVERIFY(!controller.selected());
    QVERIFY(controller.isEmpty());
}

#include "tst_announcements_data.moc"
KELVRA_TEST_CLASS(TestAnnouncementsData)
