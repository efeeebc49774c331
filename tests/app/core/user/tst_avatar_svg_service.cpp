// The avatar SVG service against the local avatar image service: where a document comes
// from (memory, the SVG store, the network), when a failed request may go out again,
// the six slots, the shared request and the memory bounds; and the checks a document
// must pass before anything keeps it.

#include "core/supabase/supabase_backend.h"
#include "core/user/avatar/avatar_request.h"
#include "core/user/avatar/avatar_svg_check.h"
#include "core/user/avatar/avatar_svg_service.h"
#include "support/multi_test.h"
#include "user_test_support.h"
#include "support/json_metatype.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvra;
using kelvra::test::runTask;
using kelvra::test::TaskResult;

namespace {

// The trailing star covers the paths of all styles when a test injects failures or latency.
constexpr char kAvatarPath[] = "/v1/avatar/*";

// One service over the signed-in session (or a token of the test's choosing), a store in
// a temporary folder and a clock the test moves.
struct SvgRig {
    // Member order matters: service comes last because make() hands out the store and callbacks
    // that read the members above it. Being last it is also destroyed first, while the store and
    // folder still exist.
    QTemporaryDir dir;
    AvatarDiskStore store{[this] { return dir.path(); }};
    // Milliseconds, moved only by the tests. The callbacks capture this, so a rig must stay where
    // it was built.
    qint64 now = 1'700'000'000'000;
    std::function<QCoro::Task<QString>(bool)> tokens = &AvatarSvgService::sessionToken;
    std::unique_ptr<AvatarSvgService> service = make();

    // Also stands in for a restart: a second call gives a service with empty memory over the same
    // store. The token lambda looks up the member at each call, so a test may replace tokens after
    // the service exists.
    std::unique_ptr<AvatarSvgService> make()
    {
        return AvatarSvgService::custom(nullptr, [this](bool force) { return tokens(force); }, &store, [this] { return now; });
    }
    // An unfinished task, a failed one and an empty result all come back as nullopt, so callers
    // tell these cases apart by counting requests.
    std::optional<QString> load(const QUrl &request)
    {
        auto r = runTask(service->load(request));
        return r.finished() && !r.failed() ? r.value() : std::nullopt;
    }
};

// The avatar service of the test's local backend.
QUrl serviceBase()
{
    // Read at call time, because init() starts the backend again for each test.
    return SupabaseBackend::config().projectUrl;
}

// Builds the URL by hand instead of through buildAvatarUri, which would turn an unknown style into
// tovik and make the 404 case unreachable.
QUrl requestFor(const QString &seed, const char *segment = "tovik")
{
    QUrl url = serviceBase();
    url.setPath(QStringLiteral("/v1/avatar/") + QLatin1String(segment));
    url.setQuery(QStringLiteral("radius=50&seed=") + seed);
    return url;
}

// The token is taken by value so that it lives in the coroutine's frame; a reference could outlive
// the caller's string.
QCoro::Task<QString> fixedToken(QString token)
{
    co_return token;
}

} // namespace

// Each test starts with a running backend, a signed-in user and an empty request log. Most build
// an SvgRig and judge where a document came from by comparing avatarRequests() before and after a
// load.
class TestAvatarSvgService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY2(m_world.start(), qPrintable(m_world.error()));
        QVERIFY(!m_world.signUp("svg").isEmpty());
        // Signing up makes requests of its own, so the log is emptied before the test proper.
        m_world.log().clear();
    }
    void cleanup() { m_world.stop(); }

    void memoryThenStoreThenNetwork();
    void unusableStoreFileIsFetchedAnew();
    void expiredTokenIsRenewedOnce();
    void backOffByCase_data();
    void backOffByCase();
    void sixSlotsFirstComeFirstServed();
    void oneRequestPerText();
    void memoryKeepsTheNewest500();
    void documentChecks_data();
    void documentChecks();

private:
    int avatarRequests()
    {
        int n = 0;
        // Counts requests whatever their answer, so a 401 and its retry are two.
        for (const auto &e : m_world.log().entries())
            n += e.path.startsWith(QLatin1String("/v1/avatar/")) ? 1 : 0;
        return n;
    }
    test::UserWorld m_world;
};

void TestAvatarSvgService::memoryThenStoreThenNetwork()
{
    const QUrl request = avatar::buildAvatarUri(avatar::defaultAvatarConfig(QStringLiteral("svg-user")), QStringLiteral("svg-user"),
                                                serviceBase());
    {
        SvgRig rig;
        // peek() answers from memory alone and sends nothing, hence empty before the first load.
        QVERIFY(!rig.service->peek(request));
        const auto svg = rig.load(request);
        QVERIFY(svg && svg->startsWith(QLatin1String("<svg")));
        QCOMPARE(avatarRequests(), 1);
        QCOMPARE(rig.service->peek(request), svg);
        QCOMPARE(rig.load(request), svg);
        QCOMPARE(avatarRequests(), 1);
        // The store's copy is written in the background; a new service (a restart) finds it.
        QTRY_VERIFY(runTask(rig.store.read(AvatarSvgService::diskKey(request.toString(QUrl::FullyEncoded)))).value().has_value());
        // The new service starts with empty memory, so the unchanged count of 1 below can only
        // mean that the document came from the store.
        rig.service = rig.make();
        QCOMPARE(rig.load(request), svg);
        QCOMPARE(avatarRequests(), 1);
    }
}

void TestAvatarSvgService::unusableStoreFileIsFetchedAnew()
{
    SvgRig rig;
    const QUrl request = requestFor(QStringLiteral("stale"));
    // The key is derived from the fully encoded URL text; another encoding could miss the file the
    // service looks for.
    const QString key = AvatarSvgService::diskKey(request.toString(QUrl::FullyEncoded));
    (void)runTask(rig.store.write(key, QStringLiteral("<?xml version=\"1.0\"?><svg/>")));
    // The stored file begins with an XML declaration, which the document check refuses, so it must
    // be treated as missing and cost one request.
    const auto svg = rig.load(request);
    QVERIFY(svg && svg->startsWith(QLatin1String("<svg")));
    QCOMPARE(avatarRequests(), 1);
    // Polled because the fresh document overwrites the bad file in the background.
    QTRY_COMPARE(runTask(rig.store.read(key)).value(), svg);
}

void TestAvatarSvgService::expiredTokenIsRenewedOnce()
{
    SvgRig rig;
    QList<bool> asked;
    // Hands out a bad token first and the real session token only when forced, recording each
    // force flag in asked.
    rig.tokens = [&asked](bool force) {
        asked << force;
        return force ? AvatarSvgService::sessionToken(true) : fixedToken(QStringLiteral("not-a-token"));
    };
    const auto svg = rig.load(requestFor(QStringLiteral("renewed")));
    QVERIFY(svg.has_value());
    QCOMPARE(asked, (QList<bool>{false, true}));
    QCOMPARE(avatarRequests(), 2); // the 401 and the retry
}

void TestAvatarSvgService::backOffByCase_data()
{
    QTest::addColumn<QString>("segment");
    QTest::addColumn<Json>("failure"); // injected on the avatar route; null: none
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<qint64>("backOffMs");
    // The long wait applies to a 404 and to a document that fails the checks, the short one to a
    // 503 and to a missing token.
    QTest::newRow("404 unknown style") << "pixel" << Json() << true << AvatarSvgService::kLongBackOffMs;
    QTest::newRow("200 with an XML declaration")
        << "tovik"
        << Json{{"status", 200}, {"raw", "<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\"/>"}, {"content_type", "image/svg+xml"}}
        << true << AvatarSvgService::kLongBackOffMs;
    QTest::newRow("503") << "tovik" << Json{{"status", 503}} << true << AvatarSvgService::kShortBackOffMs;
    // Nothing is sent without a token, yet the back-off still starts.
    QTest::newRow("nobody signed in") << "tovik" << Json() << false << AvatarSvgService::kShortBackOffMs;
}

void TestAvatarSvgService::backOffByCase()
{
    QFETCH(QString, segment);
    QFETCH(Json, failure);
    QFETCH(bool, signedIn);
    QFETCH(qint64, backOffMs);
    SvgRig rig;
    if (!signedIn)
        rig.tokens = [](bool) { return fixedToken({}); };
    if (!failure.is_null()) {
        // The injected failure has to be used up by the first request, or the last load of the
        // test could not succeed.
        failure["path"] = kAvatarPath;
        QCOMPARE(m_world.session().control(QStringLiteral("failures"), failure, "POST"), 204);
    }
    const QUrl request = requestFor(QStringLiteral("backoff"), segment.toLatin1().constData());
    QVERIFY(!rig.load(request));
    const int sent = avatarRequests();
    QCOMPARE(sent, signedIn ? 1 : 0);
    // Checks both sides of the boundary: one millisecond before the wait ends the load is refused
    // without a request, and at exactly backOffMs it goes out.
    rig.now += backOffMs - 1;
    QVERIFY(!rig.load(request));
    QCOMPARE(avatarRequests(), sent);
    // Once the moment has come the request goes out again (and, the fault gone, succeeds
    // unless the style itself is unknown).
    rig.now += 1;
    // Needed for the signed-out row, whose retry would otherwise find no token again; the other
    // rows already use this source.
    rig.tokens = &AvatarSvgService::sessionToken;
    const auto again = rig.load(request);
    QCOMPARE(avatarRequests(), sent + 1);
    QCOMPARE(again.has_value(), segment == QLatin1String("tovik"));
}

void TestAvatarSvgService::sixSlotsFirstComeFirstServed()
{
    SvgRig rig;
    // Long enough for all seven loads to be started before the first answer arrives.
    constexpr int kDelayMs = 300;
    QCOMPARE(m_world.session().control(QStringLiteral("latency"), Json{{"path", kAvatarPath}, {"ms", kDelayMs}}), 204);
    QElapsedTimer elapsed;
    elapsed.start();
    std::vector<TaskResult<std::optional<QString>>> loads;
    // The wait of 0 leaves each load running, so the loop starts all seven before any is awaited.
    for (int i = 0; i < 7; ++i)
        loads.push_back(runTask(rig.service->load(requestFor(QStringLiteral("slot%1").arg(i))), 0));
    // The six first are on the network at once; the seventh waits for a slot, so it is
    // answered a whole delay after them, and last.
    QCOMPARE(rig.service->runningRequests(), AvatarSvgService::kSlots);
    for (auto &l : loads) {
        QTRY_VERIFY(l.finished());
        QVERIFY(l.value().has_value());
    }
    // Six answers arrive after about 300 ms; the seventh gets its slot only then and needs 300 ms
    // more, so the total is at least 600 ms. Only a lower bound is tested, so a slow machine does
    // not fail it.
    QVERIFY(elapsed.elapsed() >= 2 * kDelayMs);
    QCOMPARE(rig.service->runningRequests(), 0);
    QCOMPARE(avatarRequests(), 7);
}

void TestAvatarSvgService::oneRequestPerText()
{
    SvgRig rig;
    const QUrl request = requestFor(QStringLiteral("shared"));
    // Both loads start before either is awaited, so the second finds the first still in flight and
    // must share its answer.
    auto a = runTask(rig.service->load(request), 0);
    auto b = runTask(rig.service->load(request), 0);
    QTRY_VERIFY(a.finished() && b.finished());
    QVERIFY(a.value().has_value());
    QCOMPARE(a.value(), b.value());
    QCOMPARE(avatarRequests(), 1);
}

void TestAvatarSvgService::memoryKeepsTheNewest500()
{
    SvgRig rig;
    // Most documents come from the store (kept under its pruning bound), the rest from
    // the network.
    QList<QUrl> requests;
    // The bound is inclusive, giving one request more than memory may hold; the last is kept back
    // to force an eviction.
    for (int i = 0; i <= AvatarSvgService::kMaxEntries; ++i) {
        requests << requestFor(QStringLiteral("m%1").arg(i));
        // Writing more than kKeepNewest files would let the store prune some of them, so the
        // remaining indexes are left to the network.
        if (i < AvatarDiskStore::kKeepNewest) {
            const QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" id=\"m%1\"/>").arg(i);
            (void)runTask(rig.store.write(AvatarSvgService::diskKey(requests.last().toString(QUrl::FullyEncoded)), svg));
        }
    }
    for (int i = 0; i < AvatarSvgService::kMaxEntries; ++i)
        QVERIFY(rig.load(requests[i]).has_value());
    // Besides checking presence, this peek() counts as a use and moves entry 0 to the recent end,
    // so the next load evicts entry 1.
    QVERIFY(rig.service->peek(requests[0])); // now the most recent; requests[1] is the oldest
    QVERIFY(rig.load(requests.last()).has_value());
    QCOMPARE(rig.service->memoryEntries(), AvatarSvgService::kMaxEntries);
    QVERIFY(!rig.service->peek(requests[1]));
    QVERIFY(rig.service->peek(requests[0]));
    // The count is not the only limit: the bytes held are bounded too.
    QVERIFY(rig.service->memoryBytes() <= AvatarSvgService::kMaxBytes);
}

void TestAvatarSvgService::documentChecks_data()
{
    QTest::addColumn<QString>("svg");
    QTest::addColumn<bool>("accepted");
    const QString head = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\">");
    QTest::newRow("plain portrait") << head + QStringLiteral("<circle r=\"5\"/></svg>") << true;
    QTest::newRow("leading white space") << QStringLiteral("\n  ") + head + QStringLiteral("</svg>") << true;
    // References that begin with # stay inside the document and pass, with either quote style and
    // with the xlink prefix.
    QTest::newRow("inner reference") << head + QStringLiteral("<use href=\"#a\"/><use xlink:href='#b'/></svg>") << true;
    QTest::newRow("XML declaration first") << QStringLiteral("<?xml version=\"1.0\"?>") + head + QStringLiteral("</svg>") << false;
    QTest::newRow("upper-case tag") << QStringLiteral("<SVG></SVG>") << false;
    QTest::newRow("entity") << head + QStringLiteral("<!ENTITY a \"b\"></svg>") << false;
    QTest::newRow("doctype inside") << head + QStringLiteral("<!DOCTYPE svg></svg>") << false;
    QTest::newRow("script") << head + QStringLiteral("<script>x()</script></svg>") << false;
    // A namespace prefix does not hide a forbidden element.
    QTest::newRow("prefixed script") << head + QStringLiteral("<svg:script/></svg>") << false;
    QTest::newRow("foreign object") << head + QStringLiteral("<foreignObject/></svg>") << false;
    QTest::newRow("outside image") << head + QStringLiteral("<image href=\"https://x.test/a.png\"/></svg>") << false;
    // A fragment at the end does not make a reference an inner one; it has to start with #.
    QTest::newRow("outside xlink") << head + QStringLiteral("<use xlink:href=\"file:///etc/passwd#a\"/></svg>") << false;
    QTest::newRow("unquoted href") << head + QStringLiteral("<use href=http://x/></svg>") << false;
    // The padding alone reaches kMaxSvgChars, so the tags around it push an otherwise acceptable
    // document over the limit.
    QTest::newRow("too long") << head + QString(avatar::kMaxSvgChars, QLatin1Char(' ')) + QStringLiteral("</svg>") << false;
}

void TestAvatarSvgService::documentChecks()
{
    QFETCH(QString, svg);
    QFETCH(bool, accepted);
    QCOMPARE(avatar::isAcceptableSvg(svg), accepted);
}

KELVRA_TEST_CLASS(TestAvatarSvgService)
#include "tst_avatar_svg_service.moc"
