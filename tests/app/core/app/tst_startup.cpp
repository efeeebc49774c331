#include "core/app/backend_config.h"
#include "shell/my_app.h"
#include "shell/startup.h"
#include "core/router/app_router.h"
#include "core/widgets/single_child_host.h"
#include "support/coro_test.h"
#include "support/multi_test.h"
#include "support/paint_warnings.h"

#include <QScopeGuard>
#include <QTest>
#include <QTimer>

using namespace kelvra;
using namespace std::chrono_literals;

namespace {

// The name is taken by value because the coroutine goes on after the caller's expression has
// ended; the log is only pointed to and must outlive the task. The start is written as soon as the
// function is called, and a failing task throws only after its delay, leaving a start without an
// end.
QCoro::Task<> logged(QStringList *log, QString name, std::chrono::milliseconds delay, bool fail = false)
{
    *log << name + QStringLiteral(":start");
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(delay);
    (void)co_await waitForSignal(&timer, &QTimer::timeout);
    if (fail)
        throw std::runtime_error(name.toStdString() + " failed");
    *log << name + QStringLiteral(":end");
}

// Steps that only write to the log; failing names which step throws.
StartupSteps recordingSteps(QStringList *log, const QString &failing)
{
    // Makes a step that finishes at once. A failing step throws before it writes, so its name is
    // missing from the log.
    auto sync = [log, failing](QString name) {
        return [log, failing, name] {
            if (name == failing)
                throw std::runtime_error(name.toStdString() + " failed");
            *log << name;
        };
    };
    StartupSteps s;
    s.ensureToolkit = sync(QStringLiteral("toolkit"));
    s.registerLicenses = sync(QStringLiteral("licenses"));
    s.applySystemColours = sync(QStringLiteral("colours"));
    s.decodeConfig = [log, failing] {
        if (failing == QLatin1String("config"))
            throw std::runtime_error("config failed");
        *log << QStringLiteral("config");
        return BackendConfig{QUrl(QStringLiteral("http://127.0.0.1:1")), QStringLiteral("k"), false};
    };
    // The delays fix the order of the ends: dates 1 ms, boxes 5, backend 20, notifications 30. The
    // last three start in the opposite order, so the expected log can only come from tasks that
    // overlap.
    s.dateFormatting = [log, failing] { return logged(log, QStringLiteral("dates"), 1ms, failing == QLatin1String("dates")); };
    s.notifications = [log, failing] { return logged(log, QStringLiteral("notifications"), 30ms, failing == QLatin1String("notifications")); };
    s.backendClient = [log, failing](BackendConfig) { return logged(log, QStringLiteral("backend"), 20ms, failing == QLatin1String("backend")); };
    s.boxStore = [log, failing] { return logged(log, QStringLiteral("boxes"), 5ms, failing == QLatin1String("boxes")); };
    s.audioBackEnd = sync(QStringLiteral("audio"));
    // Long enough to be still running when the router and mount steps are done, which shows that
    // nothing waits for it.
    s.audioWarmUp = [log] { return logged(log, QStringLiteral("warmup"), 50ms); };
    s.routerOptions = sync(QStringLiteral("router"));
    s.mountRoot = sync(QStringLiteral("mount"));
    return s;
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { test::failOnPaintWarnings(); }
    void runsStepsInOrder_data();
    void runsStepsInOrder();
    void decodesTheBuildConfiguration_data();
    void decodesTheBuildConfiguration();
    void rootStartsItsCallsAndWrapsThePage();
    void onlyAReturnToTheForegroundRefreshes();
};

void TestStartup::runsStepsInOrder_data()
{
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QStringList>("expected"); // the log once everything settled
    // The part shared by the rows that get past the configuration: all four tasks have started
    // before the shortest one ends.
    const QStringList head{"toolkit", "licenses", "colours", "config",
                           "dates:start", "notifications:start", "backend:start", "boxes:start", "dates:end"};
    QTest::newRow("all succeed")
        << QString() << head + QStringList{"boxes:end", "backend:end", "notifications:end",
                                           "audio", "warmup:start", "router", "mount", "warmup:end"};
    // A failing box store still lets the other three tasks finish; then nothing is mounted.
    QTest::newRow("box store fails")
        << "boxes" << head + QStringList{"backend:end", "notifications:end"};
    // The boxes still end at 5 ms and the notifications at 30 ms, although the backend throws at
    // 20 ms in between.
    QTest::newRow("backend client fails")
        << "backend" << head + QStringList{"boxes:end", "notifications:end"};
    // A failure in a step before the tasks ends the sequence on the spot, so no task has even
    // started.
    QTest::newRow("configuration fails") << "config" << QStringList{"toolkit", "licenses", "colours"};
    QTest::newRow("system colours fail") << "colours" << QStringList{"toolkit", "licenses"};
}

void TestStartup::runsStepsInOrder()
{
    QFETCH(QString, failing);
    QFETCH(QStringList, expected);
    QStringList log;
    auto run = test::runTask(runStartup(recordingSteps(&log, failing)));
    QVERIFY(run.finished());
    QCOMPARE(run.failed(), !failing.isEmpty());
    // The error that comes out is the failing step's own, for example "boxes failed".
    if (!failing.isEmpty())
        QCOMPARE(run.error(), failing + QStringLiteral(" failed"));
    // The root is mounted before the warm-up ends; wait for the warm-up too.
    if (failing.isEmpty())
        QTRY_VERIFY(log.contains(QStringLiteral("warmup:end")));
    // By now no task is left that could write to the local log: on success the warm-up has ended,
    // and on failure it was never started.
    QCOMPARE(log, expected);
}

void TestStartup::decodesTheBuildConfiguration_data()
{
    QTest::addColumn<QByteArray>("url");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QString>("chosenUrl"); // a backend the host chose at run time
    QTest::addColumn<QString>("chosenKey");
    QTest::addColumn<QString>("expectedUrl"); // empty: decoding fails
    QTest::newRow("hosted") << QByteArray("https://abc.example.co").toBase64() << QByteArray("pk-123").toBase64() << QString()
                            << QString() << "https://abc.example.co";
    // None of these characters belongs to the base64 alphabet, so this row needs a decoder that
    // reports bad input and does not skip it.
    QTest::newRow("bad base64") << QByteArray("%%%") << QByteArray("pk").toBase64() << QString() << QString() << QString();
    QTest::newRow("missing key") << QByteArray("https://abc.example.co").toBase64() << QByteArray() << QString() << QString()
                                 << QString();
    // Valid base64 this time, but 0xFF and 0xFE never occur in UTF-8, so the failure has to come
    // from the text step.
    QTest::newRow("not utf-8") << QByteArray("\xff\xfe").toBase64() << QByteArray("pk").toBase64() << QString() << QString()
                               << QString();
    QTest::newRow("chosen at run time over the build's") << QByteArray("https://abc.example.co").toBase64()
                                                         << QByteArray("pk-123").toBase64() << "http://127.0.0.1:5400"
                                                         << "pk-local" << "http://127.0.0.1:5400";
    QTest::newRow("chosen at run time, local build") << QByteArray() << QByteArray() << "http://127.0.0.1:5400" << "pk-local"
                                                     << "http://127.0.0.1:5400";
    // A chosen address without a key is an error; it is not paired with the build's key, which
    // belongs to another backend.
    QTest::newRow("chosen at run time without its key") << QByteArray("https://abc.example.co").toBase64()
                                                        << QByteArray("pk-123").toBase64() << "http://127.0.0.1:5400" << QString()
                                                        << QString();
}

void TestStartup::decodesTheBuildConfiguration()
{
    QFETCH(QByteArray, url);
    QFETCH(QByteArray, key);
    QFETCH(QString, chosenUrl);
    QFETCH(QString, chosenKey);
    QFETCH(QString, expectedUrl);
    // Setting an invalid QVariant removes a dynamic property, so an empty column means that the
    // host chose nothing.
    qApp->setProperty(kRunTimeBackendUrlProperty, chosenUrl.isEmpty() ? QVariant() : QVariant(chosenUrl));
    qApp->setProperty(kRunTimeBackendKeyProperty, chosenKey.isEmpty() ? QVariant() : QVariant(chosenKey));
    // A failed check returns from the function early; the guard still clears the application-wide
    // properties, so the next row starts without them.
    const auto cleared = qScopeGuard([] {
        qApp->setProperty(kRunTimeBackendUrlProperty, QVariant());
        qApp->setProperty(kRunTimeBackendKeyProperty, QVariant());
    });
    try {
        const BackendConfig config = decodeBackendConfig(url, key);
        // Reached only if nothing was thrown, which is wrong for a row without an expected
        // address. The catch below covers the opposite case.
        QVERIFY2(!expectedUrl.isEmpty(), "decoding should have failed");
        QCOMPARE(config.projectUrl.toString(), expectedUrl);
        // The key must come from the same source as the address: "pk-local" for a chosen backend,
        // "pk-123" for the build's.
        QCOMPARE(config.publishableKey, chosenKey.isEmpty() ? QStringLiteral("pk-123") : chosenKey);
        QVERIFY(!config.embedded);
    } catch (const std::runtime_error &) {
        QVERIFY2(expectedUrl.isEmpty(), "decoding failed");
    }
}

namespace {
// Records the root's calls by name and keeps the listener it registers, so that a test can fire it
// by hand. The hooks hold a pointer to this object, so it has to be declared before the root and
// outlive it.
struct RootLog {
    QStringList calls;
    std::function<void(const UserProfile &)> listener;

    RootHooks hooks(QWidget *page)
    {
        auto call = [this](QString name) {
            // A coroutine lambda reads its captures from the closure, not from its own frame. That
            // holds here because the body never suspends and is done before the call returns.
            return [this, name]() -> QCoro::Task<> {
                calls << name;
                co_return;
            };
        };
        RootHooks h;
        h.addNumbersChangedHook = [this](std::function<void(const UserProfile &)> l) { listener = std::move(l); };
        h.clearRankingCache = call(QStringLiteral("ranking"));
        h.clearLeagueCache = call(QStringLiteral("league"));
        h.retryPendingUploads = call(QStringLiteral("uploads"));
        h.refreshMaintenance = call(QStringLiteral("maintenance"));
        h.refreshAccountStatus = call(QStringLiteral("account"));
        h.profileResumed = call(QStringLiteral("profile"));
        h.buildPage = [page] { return page; };
        return h;
    }
};
} // namespace

void TestStartup::rootStartsItsCallsAndWrapsThePage()
{
    for (const bool withPage : {true, false}) {
        RootLog log;
        QWidget *page = withPage ? new QWidget : nullptr;
        MyApp root(log.hooks(page));
        // Building the root retries the uploads and calls none of the other hooks.
        QCOMPARE(log.calls, QStringList{QStringLiteral("uploads")});
        QVERIFY(log.listener);
        // A change of the numbers clears both caches, ranking first; the earlier upload entry
        // stays in the list.
        log.listener(UserProfile{});
        QCOMPARE(log.calls, (QStringList{"uploads", "ranking", "league"}));

        // Five overlays, outermost first, around the page (or an empty box).
        QStringList chain;
        QWidget *w = root.overlays();
        for (int depth = 0; depth < 5; ++depth) {
            chain << w->objectName();
            // After five steps w has moved past the innermost overlay and points to what it wraps.
            w = static_cast<SingleChildHost *>(w)->child();
        }
        QCOMPARE(chain, (QStringList{"MaintenanceCountdownBanner", "AgeUnlockOverlay", "LevelUpOverlay",
                                     "AchievementUnlockOverlay", "RunningTimerPillHost"}));
        // Without a page there must still be a widget here, since the size check below uses it in
        // both rounds.
        QVERIFY(w);
        if (withPage)
            QCOMPARE(w, page);
        root.resize(400, 300);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        // The content fills the whole window, so none of the five overlays takes space away from
        // it.
        QCOMPARE(w->size(), QSize(400, 300));
    }
    // After a start-up without the router, the navigator key exists on its own.
    QVERIFY(!navigatorKeyExists() || navigatorKey().currentWidget() == nullptr);
}

void TestStartup::onlyAReturnToTheForegroundRefreshes()
{
    RootLog log;
    MyApp root(log.hooks(nullptr));
    // Drops the upload retry logged during construction, so that only calls made by state changes
    // count.
    log.calls.clear();
    for (const auto state : {Qt::ApplicationInactive, Qt::ApplicationHidden, Qt::ApplicationSuspended})
        root.didChangeAppLifecycleState(state);
    QVERIFY(log.calls.isEmpty());
    root.didChangeAppLifecycleState(Qt::ApplicationActive);
    // The order is part of the check, and the uploads are retried here as well as at construction.
    QCOMPARE(log.calls, (QStringList{"maintenance", "account", "profile", "uploads"}));
}

#include "tst_startup.moc"
KELVRA_TEST_CLASS(TestStartup)
