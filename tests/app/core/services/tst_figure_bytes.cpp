/*
 * Runs the shared FigureBytes instance against a local HTTP backend and checks when a figure is
 * fetched, kept or refused. For each test a new backend is started, the disk cache is pointed at a
 * temporary folder and the instance is reset, so request counts begin at zero. Most tests load by
 * URL and then ask the backend how many requests it received. The last test needs none of this and
 * fills a FigureMemoryCache of its own.
 */
#include "core/services/figure_bytes.h"
#include "core/services/figure_disk_cache.h"
#include "core/services/figure_memory_cache.h"
#include "local_backend/local_backend.h"
#include "support/backend_controls.h"
#include "support/coro_test.h"
#include "support/multi_test.h"
#include "support/json_metatype.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvra;

Q_DECLARE_METATYPE(std::optional<double>)

class TestFigureBytes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void simultaneousLoadsShareOneRequest();
    void fragmentRatios_data();
    void fragmentRatios();
    void ratiosFromHeaderOrCodec_data();
    void ratiosFromHeaderOrCodec();
    void urlsDifferingOnlyInTheirFragmentShareOneDiskFile();
    void aFailedLoadLeavesNoTrace_data();
    void aFailedLoadLeavesNoTrace();
    void prefetchReadsAtMostFourAtOnce();
    void memoryKeepsTheMostRecentWithinItsBudget();

private:
    QString figure(const QString &name) const { return m_backend->figuresUrl().toString() + QLatin1Char('/') + name; }
    // The count comes from the backend, so an answer out of memory or from disk leaves it
    // unchanged.
    int requestsFor(const QString &name) const
    {
        return int(test::receivedRequests(m_backend->baseUrl(), QLatin1String(backend::kFiguresBasePath) + QLatin1Char('/') + name).size());
    }
    // Delays replies for the paths under the figures base so that requests overlap. True only when
    // the backend confirms the setting with 204.
    bool slow(int ms) const
    {
        return test::callControl(m_backend->baseUrl(), "PUT", QStringLiteral("/__test/latency"),
                                 Json{{"ms", ms}, {"path", QString(QLatin1String(backend::kFiguresBasePath) + QStringLiteral("/*"))}})
                   .status
            == 204;
    }
    std::unique_ptr<backend::LocalBackend> m_backend;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestFigureBytes::init()
{
    backend::LocalBackendOptions options;
    options.testControls = true;
    m_backend = std::make_unique<backend::LocalBackend>(options);
    QVERIFY2(m_backend->start(), qPrintable(m_backend->errorString()));
    m_dir = std::make_unique<QTemporaryDir>();
    FigureDiskCache::setFolderForTests(m_dir->filePath(QStringLiteral("figures")));
    FigureBytes::instance().resetForTests();
}

void TestFigureBytes::cleanup()
{
    // The shared instance is reset first, while the backend and the folder it works with still
    // exist.
    FigureBytes::instance().resetForTests();
    m_backend.reset();
    m_dir.reset();
}

void TestFigureBytes::simultaneousLoadsShareOneRequest()
{
    QVERIFY(slow(200));
    const QString url = figure(QStringLiteral("parabola.png"));
    // A wait of 0 hands control back at once, so with replies delayed by 200 ms all three calls
    // are pending together before the event loop turns.
    auto a = test::runTask(FigureBytes::instance().load(url), 0);
    auto b = test::runTask(FigureBytes::instance().load(url), 0);
    auto c = test::runTask(FigureBytes::instance().aspectOf(url), 0);
    QTRY_VERIFY(a.finished() && b.finished() && c.finished());
    QVERIFY(!a.failed() && !b.failed() && !c.failed());
    QVERIFY(a.value().startsWith("\x89PNG"));
    QCOMPARE(b.value(), a.value());
    QCOMPARE(c.value(), std::optional<double>(480.0 / 320.0));
    QCOMPARE(requestsFor(QStringLiteral("parabola.png")), 1);

    // Held in memory now: the answer comes back without waiting at all.
    auto again = test::runTask(FigureBytes::instance().load(url), 0);
    // runTask was given no time to wait, so a finished task means that load did not suspend.
    QVERIFY(again.finished());
    QCOMPARE(again.value(), a.value());
    QCOMPARE(FigureBytes::instance().knownAspect(url), std::optional<double>(1.5));
}

void TestFigureBytes::fragmentRatios_data()
{
    QTest::addColumn<QString>("fragment");
    QTest::addColumn<std::optional<double>>("ratio");
    QTest::newRow("w=400&h=300") << "#w=400&h=300" << std::optional(400.0 / 300.0);
    // 4.5 / 1.5 is 3: keys are found by name, whatever their order.
    QTest::newRow("decimals, other keys") << "#x=1&h=1.5&w=4.5" << std::optional(3.0);
    // A ratio needs two positive numbers. This row and the three below give none, rather than zero
    // or a negative value.
    QTest::newRow("zero width") << "#w=0&h=300" << std::optional<double>();
    QTest::newRow("negative height") << "#w=10&h=-2" << std::optional<double>();
    QTest::newRow("height missing") << "#w=10" << std::optional<double>();
    QTest::newRow("not numbers") << "#w=dez&h=5" << std::optional<double>();
    // Cut at the first #, the rest reads w=2, h=1#w=9, h=1. That height is not a number, so
    // neither 2 nor 9 may come out.
    QTest::newRow("only the first # counts") << "#w=2&h=1#w=9&h=1" << std::optional<double>();
    QTest::newRow("no fragment") << "" << std::optional<double>();
}

void TestFigureBytes::fragmentRatios()
{
    QFETCH(QString, fragment);
    QFETCH(std::optional<double>, ratio);
    // The answer must come from the fragment alone, which is why no request may have reached the
    // backend by the end.
    const auto known = FigureBytes::instance().knownAspect(figure(QStringLiteral("triangulo.png")) + fragment);
    QCOMPARE(known.has_value(), ratio.has_value());
    if (ratio)
        QVERIFY(qFuzzyCompare(*known, *ratio));
    QCOMPARE(requestsFor(QStringLiteral("triangulo.png")), 0);
}

void TestFigureBytes::ratiosFromHeaderOrCodec_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<std::optional<double>>("ratio");
    QTest::newRow("GIF header") << "conjuntos.gif" << std::optional(1.5);
    QTest::newRow("WebP header") << "mapa.webp" << std::optional(800.0 / 450.0);
    QTest::newRow("SVG through the codec") << "vetores.svg" << std::optional(2.0);
    QTest::newRow("missing figure") << "nao-existe.png" << std::optional<double>();
}

void TestFigureBytes::ratiosFromHeaderOrCodec()
{
    QFETCH(QString, name);
    QFETCH(std::optional<double>, ratio);
    const QString url = figure(name);
    auto run = test::runTask(FigureBytes::instance().aspectOf(url));
    QVERIFY(run.finished() && !run.failed());
    QCOMPARE(run.value().has_value(), ratio.has_value());
    if (ratio)
        QVERIFY(qFuzzyCompare(*run.value(), *ratio));
    // Only a ratio found is remembered; a failure is asked again next time.
    QCOMPARE(FigureBytes::instance().knownAspect(url).has_value(), ratio.has_value());
    // Only the missing figure gets here. The call above made one request and this repeat makes the
    // second.
    if (!ratio) {
        (void)test::runTask(FigureBytes::instance().aspectOf(url));
        QCOMPARE(requestsFor(name), 2);
    }
}

void TestFigureBytes::urlsDifferingOnlyInTheirFragmentShareOneDiskFile()
{
    const QString url = figure(QStringLiteral("circuito.jpg"));
    KELVRA_AWAIT(first, FigureBytes::instance().load(url + QStringLiteral("#w=200&h=120")));
    const QDir dir(FigureDiskCache::folder());
    const QString file = FigureDiskCache::fileNameFor(url);
    // load may return before the file is written, so the test polls for it.
    QTRY_VERIFY(dir.exists(file));
    // The name is the hex SHA-1 of the URL without its fragment. Under another scheme, files
    // already stored would no longer be found.
    QCOMPARE(file, QString::fromLatin1(QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha1).toHex()));
    KELVRA_AWAIT(second, FigureBytes::instance().load(url + QStringLiteral("#w=1&h=1")));
    QCOMPARE(second.value(), first.value());
    QCOMPARE(requestsFor(QStringLiteral("circuito.jpg")), 1);
    QCOMPARE(dir.entryList(QDir::Files), QStringList{file});

    // A later run finds it on disk.
    FigureBytes::instance().resetForTests();
    // The reset emptied memory but not the folder. A count still at 1 shows that the bytes came
    // from disk.
    KELVRA_AWAIT(third, FigureBytes::instance().load(url));
    QCOMPARE(third.value(), first.value());
    QCOMPARE(requestsFor(QStringLiteral("circuito.jpg")), 1);
}

void TestFigureBytes::aFailedLoadLeavesNoTrace_data()
{
    QTest::addColumn<Json>("answer");
    QTest::addColumn<int>("status");
    QTest::newRow("404") << Json{{"status", 404}} << 404;
    // An empty body is a failure even with a good status, and the error still carries the 200.
    QTest::newRow("200 without a body") << Json{{"status", 200}, {"raw", ""}} << 200;
    // Refused although it brings bytes: a status in the 2xx range is not enough to accept a reply.
    QTest::newRow("203 with a body") << Json{{"status", 203}, {"raw", "GIF89a"}} << 203;
}

void TestFigureBytes::aFailedLoadLeavesNoTrace()
{
    QFETCH(Json, answer);
    QFETCH(int, status);
    const QString name = QStringLiteral("triangulo.png");
    Json canned = answer;
    canned["path"] = QString(QLatin1String(backend::kFiguresBasePath) + QLatin1Char('/') + name);
    // The canned answer serves one request, so the retry at the end reaches the real figure.
    canned["count"] = 1;
    QCOMPARE(test::callControl(m_backend->baseUrl(), "POST", QStringLiteral("/__test/failures"), canned).status, 204);
    const QString url = figure(name);
    auto failed = test::runTask(FigureBytes::instance().load(url));
    QVERIFY(failed.failed());
    try {
        std::rethrow_exception(failed.outcome->error);
    } catch (const FigureLoadError &e) {
        QCOMPARE(e.statusCode(), status);
        QCOMPARE(e.url(), url);
    } catch (...) {
        QFAIL("not a figure load error");
    }
    QVERIFY(!FigureBytes::instance().memory().contains(url));
    QVERIFY(QDir(FigureDiskCache::folder()).entryList(QDir::Files).isEmpty());

    KELVRA_AWAIT(retried, FigureBytes::instance().load(url));
    QVERIFY(retried.value().startsWith("\x89PNG"));
    QCOMPARE(requestsFor(name), 2);
}

void TestFigureBytes::prefetchReadsAtMostFourAtOnce()
{
    // Replies take 100 ms and the sampler looks every 2 ms, so a fifth read at the same time would
    // show up.
    QVERIFY(slow(100));
    const QStringList names{QStringLiteral("parabola.png"), QStringLiteral("conjuntos.gif"), QStringLiteral("circuito.jpg"),
                            QStringLiteral("piramide_progressiva.jpg"), QStringLiteral("mapa.webp"), QStringLiteral("onda.webp")};
    QStringList urls;
    for (const QString &n : names)
        urls << figure(n);
    // Already in memory: not read again.
    KELVRA_AWAIT(held, FigureBytes::instance().load(figure(QStringLiteral("triangulo.png"))));
    // Eight entries now: six to fetch, one already held and a second parabola.png, which must not
    // cause a second request.
    urls << figure(QStringLiteral("triangulo.png")) << urls.first();

    int most = 0;
    QTimer sampler;
    connect(&sampler, &QTimer::timeout, this, [&] { most = std::max(most, FigureBytes::instance().prefetchRunning()); });
    sampler.start(2);
    FigureBytes::instance().prefetch(urls);
    // The first four reads start before prefetch returns; the other two wait for one of them to
    // end.
    QCOMPARE(FigureBytes::instance().prefetchRunning(), 4);
    QTRY_COMPARE(FigureBytes::instance().prefetchRunning(), 0);
    sampler.stop();
    QCOMPARE(most, 4);
    for (const QString &n : names) {
        QVERIFY2(FigureBytes::instance().knownAspect(figure(n)), qPrintable(n));
        QCOMPARE(requestsFor(n), 1);
    }
    QCOMPARE(requestsFor(QStringLiteral("triangulo.png")), 1);
}

void TestFigureBytes::memoryKeepsTheMostRecentWithinItsBudget()
{
    FigureMemoryCache cache(100);
    const QByteArray forty(40, 'x');
    cache.remember(QStringLiteral("a"), forty);
    cache.remember(QStringLiteral("b"), forty);
    QVERIFY(cache.take(QStringLiteral("a"))); // a is now the most recent
    // 40 + 40 + 40 is 120, over the budget of 100, so the least recently used entry goes. That is
    // b, because take moved a ahead of it, and 80 bytes remain.
    cache.remember(QStringLiteral("c"), forty);
    QVERIFY(!cache.contains(QStringLiteral("b")));
    QVERIFY(cache.contains(QStringLiteral("a")) && cache.contains(QStringLiteral("c")));
    QCOMPARE(cache.totalBytes(), 80);
    cache.remember(QStringLiteral("c"), QByteArray(10, 'y')); // replaced, not counted twice
    QCOMPARE(cache.totalBytes(), 50);
    // An entry larger than the whole budget pushes out the others but is kept itself, so the total
    // can exceed the limit.
    cache.remember(QStringLiteral("huge"), QByteArray(500, 'z'));
    QCOMPARE(cache.count(), 1);
    QVERIFY(cache.contains(QStringLiteral("huge")));
    QCOMPARE(cache.totalBytes(), 500);
}

KELVRA_TEST_CLASS(TestFigureBytes)
#include "tst_figure_bytes.moc"
