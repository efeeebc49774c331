/*
 * Checks figure images from their layout sums to loading, failing, retrying and full-screen
 * zooming. Before each test a local server is started and the caches are emptied, so pictures have
 * to come through real requests. Tests that need a slow or failing figure first tell the server so
 * through its control routes, then build the widget and wait for its state to change. Taps are
 * sent through the window, which shows whether the figure keeps them or passes them to the widget
 * around it.
 */
#include "core/services/figure_bytes.h"
#include "core/services/figure_disk_cache.h"
#include "core/widgets/figure_image.h"
#include "core/widgets/full_screen_zoom_image.h"
#include "core/widgets/zoomable_image.h"
#include "local_backend/local_backend.h"
#include "platform/ui/animation.h"
#include "platform/ui/pan_zoom_view.h"
#include "support/optional_int_metatype.h"
#include "support/backend_controls.h"
#include "support/multi_test.h"
#include "support/snapshot.h"
#include "widgets_test_support.h"

#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace kelvra;

// Qt Test stores column values in QVariant, so this type must be declared as a metatype before
// addColumn and QFETCH use it.
Q_DECLARE_METATYPE(std::optional<double>)

namespace {
// Compared with the accessible description letter for letter, so it has to change together with
// the widget's text.
const QString kErrorText = QStringLiteral("A figura não carregou. Clique para tentar de novo.");
}

class TestZoomableImage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void layoutByWindowAndColumn_data();
    void layoutByWindowAndColumn();
    void aColumnOfThreeFigures_data();
    void aColumnOfThreeFigures();
    void aFailedFigureRetriesOnTap();
    void aTapOnTheErrorRetriesAndGoesNoFurther_data();
    void aTapOnTheErrorRetriesAndGoesNoFurther();
    void aFigureThatIsNotZoomableLetsTapsThrough();
    void fullScreenPanAndZoom();

private:
    // Valid only after init() has started the server, whose address it uses. The name may carry a
    // size fragment such as "#w=480&h=320".
    QString figure(const QString &name) const { return m_backend->figuresUrl().toString() + QLatin1Char('/') + name; }
    // Counts what the server received under the figures path. The server is new for each test, so
    // the count starts from zero.
    int figureRequests() const
    {
        return int(test::receivedRequests(m_backend->baseUrl(), QLatin1String(backend::kFiguresBasePath) + QStringLiteral("/*")).size());
    }
    std::unique_ptr<backend::LocalBackend> m_backend;
    // QTemporaryDir removes its folder when destroyed, so replacing it in init() also discards the
    // files of the test before.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestZoomableImage::initTestCase()
{
    test::loadKitFonts();
}

void TestZoomableImage::init()
{
    backend::LocalBackendOptions options;
    // The tests rely on the /__test routes for delays and failures.
    options.testControls = true;
    m_backend = std::make_unique<backend::LocalBackend>(options);
    QVERIFY2(m_backend->start(), qPrintable(m_backend->errorString()));
    m_dir = std::make_unique<QTemporaryDir>();
    // Disk, bytes and decoded pictures must all start empty. Several tests use the same figures,
    // and one left over would load without a request, leaving a planned failure unused.
    FigureDiskCache::setFolderForTests(m_dir->path());
    FigureBytes::instance().resetForTests();
    FigureImage::clearCache();
}

void TestZoomableImage::cleanup()
{
    // The byte loader is reset while the server still exists; the server goes last.
    FigureBytes::instance().resetForTests();
    m_backend.reset();
}

void TestZoomableImage::layoutByWindowAndColumn_data()
{
    QTest::addColumn<qreal>("offered");
    QTest::addColumn<qreal>("window");
    QTest::addColumn<qreal>("dpr");
    QTest::addColumn<std::optional<double>>("aspect");
    QTest::addColumn<std::optional<int>>("maxHeight");
    QTest::addColumn<QSizeF>("frame");
    QTest::addColumn<qreal>("picture");
    // Device pixels: the picture width times the pixel ratio, rounded up to a step of 64. 358
    // gives 384, and at 3x 1074 gives 1088.
    QTest::addColumn<int>("decode");
    const std::optional<int> noCap;
    QTest::newRow("phone column, 4:3") << 358.0 << 390.0 << 1.0 << std::optional(4.0 / 3) << noCap << QSizeF(358, 268.5) << 358.0 << 384;
    QTest::newRow("phone column at 3x") << 358.0 << 390.0 << 3.0 << std::optional(4.0 / 3) << noCap << QSizeF(358, 268.5) << 358.0 << 1088;
    // An aspect of 0.5 would need 716 px of height. The cap cuts it to 280 and the picture narrows
    // to 140, while the frame keeps the full column width.
    QTest::newRow("phone, tall figure capped at 280") << 358.0 << 390.0 << 1.0 << std::optional(0.5) << noCap << QSizeF(358, 280) << 140.0 << 192;
    // 760 / 2 = 380 is over the cap of 360, so the picture is 360 × 2 = 720 wide.
    QTest::newRow("middle window caps at 360") << 760.0 << 800.0 << 1.0 << std::optional(2.0) << noCap << QSizeF(760, 360) << 720.0 << 768;
    QTest::newRow("wide window caps at 320") << 700.0 << 1440.0 << 1.0 << std::optional(1.5) << noCap << QSizeF(700, 320) << 480.0 << 512;
    // A cap passed in replaces the window's own: 100 high, hence 100 wide, and 200 device pixels
    // round up to 256.
    QTest::newRow("given cap") << 300.0 << 1440.0 << 2.0 << std::optional(1.0) << std::optional(100) << QSizeF(300, 100) << 100.0 << 256;
    QTest::newRow("no aspect yet: 4:3") << 400.0 << 1440.0 << 1.0 << std::optional<double>() << noCap << QSizeF(400, 300) << 400.0 << 448;
    // An offered width of 0 stands for no limit, so the window's 390 is used and the height is 390
    // / 3 = 130.
    QTest::newRow("unbounded: the window") << 0.0 << 390.0 << 1.0 << std::optional(3.0) << noCap << QSizeF(390, 130) << 390.0 << 448;
    QTest::newRow("wider than the window") << 2000.0 << 600.0 << 1.0 << std::optional(3.0) << noCap << QSizeF(600, 200) << 600.0 << 640;
    // 100 / 1000 is a tenth of a pixel; the frame is held at 1 so that it does not vanish.
    QTest::newRow("very wide strip keeps 1 px") << 100.0 << 390.0 << 1.0 << std::optional(1000.0) << noCap << QSizeF(100, 1) << 100.0 << 128;
}

void TestZoomableImage::layoutByWindowAndColumn()
{
    QFETCH(qreal, offered);
    QFETCH(qreal, window);
    QFETCH(qreal, dpr);
    QFETCH(std::optional<double>, aspect);
    QFETCH(std::optional<int>, maxHeight);
    QFETCH(QSizeF, frame);
    QFETCH(qreal, picture);
    QFETCH(int, decode);
    const auto layout = ZoomableImage::layoutFor(offered, window, dpr, aspect, maxHeight);
    QCOMPARE(layout.frame, frame);
    QCOMPARE(layout.pictureWidth, picture);
    QCOMPARE(layout.decodeWidth, decode);
}

void TestZoomableImage::aColumnOfThreeFigures_data()
{
    QTest::addColumn<QSize>("windowSize");
    QTest::newRow("phone") << QSize(390, 844);
    QTest::newRow("desktop") << QSize(1440, 900);
}

void TestZoomableImage::aColumnOfThreeFigures()
{
    QFETCH(QSize, windowSize);
    // Delaying every figure by 150 ms leaves time to check the layout before any bytes arrive.
    QCOMPARE(test::callControl(m_backend->baseUrl(), "PUT", QStringLiteral("/__test/latency"),
                               Json{{"ms", 150}, {"path", QString(QLatin1String(backend::kFiguresBasePath) + QStringLiteral("/*"))}})
                 .status,
             204);
    auto window = test::shownWindow(windowSize);
    window->setStyleSheet(QStringLiteral("background: #1A1A1A;"));
    auto *column = new QVBoxLayout(window.get());
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    // With its size in the fragment, before any request; from its bytes; one that fails.
    auto *hinted = new ZoomableImage(figure(QStringLiteral("parabola.png#w=480&h=320")));
    auto *read = new ZoomableImage(figure(QStringLiteral("piramide_progressiva.jpg")));
    auto *broken = new ZoomableImage(figure(QStringLiteral("nao-existe.png")));
    for (auto *w : {hinted, read, broken})
        column->addWidget(w);
    column->addStretch();
    // One round of events lets the column be laid out without waiting for the delayed answers.
    QCoreApplication::processEvents();

    const int columnWidth = windowSize.width() - 32;
    const int cap = ZoomableImage::heightCap(std::nullopt, windowSize.width());
    // On the phone 358 / 1.5 = 238.67 rounds up to 239, below the cap of 280; on the desktop 1408
    // / 1.5 is far above 320, so the cap wins.
    const int hintedHeight = int(std::ceil(std::min<qreal>(columnWidth / 1.5, cap)));
    QCOMPARE(hinted->aspect(), std::optional<double>(1.5));
    QCOMPARE(hinted->height(), hintedHeight);
    // Sized before its bytes arrived (the figure route answers 150 ms late).
    QVERIFY(!hinted->showsPicture());
    QVERIFY(!read->aspect());
    QCOMPARE(read->accessibleDescription(), QStringLiteral("Carregando figura"));

    QTRY_VERIFY(hinted->showsPicture() && read->showsPicture() && broken->failed());
    // This figure is 560×420, known only from its bytes: 358 × 0.75 = 268.5 rounds up to 269 on
    // the phone, and the desktop is capped again.
    QCOMPARE(read->height(), int(std::ceil(std::min<qreal>(columnWidth * 420.0 / 560.0, cap))));
    // The height reserved from the fragment must survive loading, or the figures below would jump.
    QCOMPARE(hinted->height(), hintedHeight);
    QCOMPARE(broken->accessibleDescription(), kErrorText);
    // Bring running animations to their end, so that the snapshot does not catch one halfway.
    ui::AnimationDriver::instance().finishAll();
    test::saveSnapshot(window.get(), QStringLiteral("figures_%1x%2").arg(windowSize.width()).arg(windowSize.height()));
}

void TestZoomableImage::aFailedFigureRetriesOnTap()
{
    const QString name = QStringLiteral("circuito.jpg");
    // Only the next request for this path is answered with 503; the one after it succeeds.
    QCOMPARE(test::callControl(m_backend->baseUrl(), "POST", QStringLiteral("/__test/failures"),
                               Json{{"path", QString(QLatin1String(backend::kFiguresBasePath) + QLatin1Char('/') + name)}, {"count", 1}, {"status", 503}})
                 .status,
             204);
    auto window = test::shownWindow(QSize(390, 600));
    auto *view = new ZoomableImage(figure(name), std::nullopt, true, window.get());
    view->setGeometry(16, 16, 358, view->heightForWidth(358));
    view->show();
    QTRY_VERIFY(view->failed());
    test::click(window.get(), view);
    // The error must clear on the tap itself, before the second answer arrives.
    QVERIFY(!view->failed());
    QTRY_VERIFY(view->showsPicture());
    QVERIFY(qFuzzyCompare(*view->aspect(), 200.0 / 120.0));
    // One failed request and one retry: a third would mean that the widget also retried by itself
    // or loaded twice.
    QCOMPARE(figureRequests(), 2);
}

void TestZoomableImage::aTapOnTheErrorRetriesAndGoesNoFurther_data()
{
    QTest::addColumn<bool>("zoomable");
    QTest::addColumn<QString>("name"); // a size fragment gives the aspect: then the picture is what fails
    QTest::newRow("alternative, picture") << false << QStringLiteral("triangulo.png#w=4&h=3");
    QTest::newRow("alternative, aspect") << false << QStringLiteral("circuito.jpg");
    QTest::newRow("statement, picture") << true << QStringLiteral("triangulo.png#w=4&h=3");
}

// The error placeholder of a figure is a retry button wherever the figure sits: a tap loads
// it again and does not reach the alternative around it.
void TestZoomableImage::aTapOnTheErrorRetriesAndGoesNoFurther()
{
    QFETCH(bool, zoomable);
    QFETCH(QString, name);
    // A fragment is not sent to the server, so the path to fail is the part before '#', or the
    // whole name if there is none.
    const QString path = QLatin1String(backend::kFiguresBasePath) + QLatin1Char('/') + name.section(QLatin1Char('#'), 0, 0);
    QCOMPARE(test::callControl(m_backend->baseUrl(), "POST", QStringLiteral("/__test/failures"),
                               Json{{"path", path}, {"count", 1}, {"status", 503}}).status,
             204);
    auto window = test::shownWindow(QSize(390, 600));
    int taps = 0;
    // Stands in for the alternative around the figure and counts the releases that reach it.
    class Tile : public QWidget {
    public:
        explicit Tile(int &count, QWidget *parent) : QWidget(parent), m_count(count) {}
    protected:
        void mouseReleaseEvent(QMouseEvent *) override { ++m_count; }
        // QWidget ignores presses by default and would pass them on to the window; accepting makes
        // the tile the receiver of the release as well.
        void mousePressEvent(QMouseEvent *e) override { e->accept(); }
    private:
        int &m_count;
    };
    auto *tile = new Tile(taps, window.get());
    tile->setGeometry(0, 0, 390, 400);
    auto *view = new ZoomableImage(figure(name), std::nullopt, zoomable, tile);
    view->setGeometry(16, 16, 358, view->heightForWidth(358));
    tile->show();
    QTRY_COMPARE(view->accessibleDescription(), kErrorText);
    test::click(window.get(), view);
    QTRY_VERIFY(view->showsPicture());
    QCOMPARE(taps, 0);
    // Loaded, the alternative's figure lets taps through again.
    test::click(window.get(), view);
    // The second tap lands on a loaded picture: a zoomable figure keeps it, the other lets it
    // through to the tile.
    QCOMPARE(taps, zoomable ? 0 : 1);
}

void TestZoomableImage::aFigureThatIsNotZoomableLetsTapsThrough()
{
    auto window = test::shownWindow(QSize(390, 600));
    int taps = 0;
    class Tile : public QWidget {
    public:
        explicit Tile(int &count, QWidget *parent) : QWidget(parent), m_count(count) {}
    protected:
        void mouseReleaseEvent(QMouseEvent *) override { ++m_count; }
        void mousePressEvent(QMouseEvent *e) override { e->accept(); }
    private:
        int &m_count;
    };
    auto *tile = new Tile(taps, window.get());
    tile->setGeometry(0, 0, 390, 400);
    auto *view = new ZoomableImage(figure(QStringLiteral("triangulo.png#w=4&h=3")), std::nullopt, false, tile);
    view->setGeometry(16, 16, 358, view->heightForWidth(358));
    tile->show();
    // The tap is sent without waiting for the picture, so a figure that is still loading has to
    // let it through too.
    test::click(window.get(), view);
    QCOMPARE(taps, 1);
}

void TestZoomableImage::fullScreenPanAndZoom()
{
    auto window = test::shownWindow(QSize(1440, 900));
    auto *page = new FullScreenZoomImage(figure(QStringLiteral("parabola.png")), QStringLiteral("zoom_open_1"), window.get());
    page->setGeometry(window->rect());
    page->show();
    QVERIFY(page->isLoading());
    QTRY_VERIFY(!page->isLoading());
    ui::PanZoomView *viewer = page->viewer();
    QVERIFY(!viewer->image().isNull());
    // Contained and centred: 480×320 fitted into 1440×900 is 1350×900.
    QCOMPARE(viewer->pictureRect(), QRectF(45, 0, 1350, 900));
    test::saveSnapshot(window.get(), QStringLiteral("figure_full_screen"));

    // At the fitted size there is nothing to pan: no margin beyond the picture's box.
    QTest::mousePress(viewer, Qt::LeftButton, {}, QPoint(700, 450));
    QTest::mouseMove(viewer, QPoint(900, 600));
    QTest::mouseRelease(viewer, Qt::LeftButton, {}, QPoint(900, 600));
    QCOMPARE(viewer->offset(), QPointF(0, 0));

    // The wheel zooms about the pointer, never past 4× nor under 0.5×.
    for (int i = 0; i < 20; ++i) {
        // An angle delta of 120 is one wheel notch. Twenty of them are meant to run well into the
        // upper limit, with the pointer held at the centre.
        QWheelEvent wheel(QPointF(720, 450), viewer->mapToGlobal(QPointF(720, 450)), {}, QPoint(0, 120), Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewer, &wheel);
    }
    QCOMPARE(viewer->scale(), 4.0);
    // The point under the pointer stays put when the offset is p - p × scale: 720 - 2880 = -2160
    // across and 450 - 1800 = -1350 down.
    QCOMPARE(viewer->offset(), QPointF(720 - 720 * 4, 450 - 450 * 4));
    viewer->panBy(QPointF(100000, 100000));
    QCOMPARE(viewer->offset(), QPointF(0, 0));
    viewer->panBy(QPointF(-100000, -100000));
    // The offset runs from 0, where the left and top edges meet the view's, down to view minus
    // scaled view: -4320 and -2700. Larger pans stop there.
    QCOMPARE(viewer->offset(), QPointF(1440 - 1440 * 4, 900 - 900 * 4));
    // 4 × 0.01 would be 0.04, so the lower limit of 0.5 takes over.
    viewer->zoomBy(0.01, QPointF(0, 0));
    QCOMPARE(viewer->scale(), 0.5);
    // Smaller than the view: kept in the middle.
    QCOMPARE(viewer->offset(), QPointF(360, 225));

    // The close button pops through the router; without one the page stays put.
    page->closeScreen();
}

KELVRA_TEST_CLASS(TestZoomableImage)
#include "tst_zoomable_image.moc"
