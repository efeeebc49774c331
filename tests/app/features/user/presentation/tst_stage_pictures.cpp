// Pictures of every stage to look at, at rest and active, in boxes narrower than, equal
// to and wider than the design width, at 1x and 2x (written only when
// KELVRA_SNAPSHOT_DIR is set). What every picture must hold: the panel drawn centred
// across the box, at its natural width when the box allows it.

#include "features/user/presentation/stages/calendar_stage.h"
#include "features/user/presentation/stages/cycle_stage.h"
#include "features/user/presentation/stages/focus_stage.h"
#include "features/user/presentation/stages/question_stage.h"
#include "features/user/presentation/stages/stage_fit.h"
#include "features/user/presentation/stages/stage_panel.h"
#include "platform/ui/fonts.h"
#include "support/manual_animation_clock.h"
#include "support/multi_test.h"
#include "support/test_paths.h"
#include "support/paint_warnings.h"
#include "support/stage_harness.h"

#include <QTest>
#include <functional>
#include <memory>

using namespace kelvra;

namespace {
struct Built {
    QWidget *stage;
    StageFit *fit;
    test::StageHarness::ActiveSetter setActive;
    std::function<void(test::StageHarness &)> interact; // the "active" picture of a flagless stage
};

Built build(const QString &name)
{
    if (name == QLatin1String("question")) {
        auto *s = new QuestionStage;
        return {s, s->fit(), {}, [](test::StageHarness &h) { (void)h.tap(QStringLiteral("Alternativa B: 3")); }};
    }
    if (name == QLatin1String("focus")) {
        auto *s = new FocusStage(false);
        return {s, s->fit(), [s](bool on) { s->setActive(on); }, {}};
    }
    if (name == QLatin1String("cycle")) {
        auto *s = new CycleStage;
        return {s, s->fit(), {}, [](test::StageHarness &h) { (void)h.tap(QStringLiteral("Combinatória")); }};
    }
    auto *s = new CalendarStage(false);
    return {s, s->fit(), [s](bool on) { s->setActive(on); }, {}};
}

// The first and last columns of the picture's middle row that differ from the backdrop.
std::pair<int, int> inkSpan(const QImage &image)
{
    const QRgb backdrop = image.pixel(0, 0);
    int first = -1;
    int last = -1;
    for (int y = image.height() / 3; y < image.height() * 2 / 3; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != backdrop) {
                first = first < 0 ? x : std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}
} // namespace

class TestStagePictures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void pictures_data();
    void pictures();
};

void TestStagePictures::initTestCase()
{
    QVERIFY(ui::loadKitFonts(kelvra::test::buildDataPath(u"fonts")));
}

void TestStagePictures::init()
{
    test::failOnPaintWarnings();
}

void TestStagePictures::pictures_data()
{
    QTest::addColumn<QString>("stage");
    QTest::addColumn<int>("width");
    for (const char *stage : {"question", "focus", "cycle", "calendar"})
        for (int width : {300, 372, 520})
            QTest::addRow("%s %d", stage, width) << QString::fromLatin1(stage) << width;
}

void TestStagePictures::pictures()
{
    QFETCH(QString, stage);
    QFETCH(int, width);

    test::ManualAnimationClock clock;
    Built built = build(stage);
    test::StageHarness harness(built.stage, QSize(width, 760), built.setActive);
    clock.advance(1500);
    const QString base = QStringLiteral("stage_%1_%2").arg(stage).arg(width);
    for (qreal ratio : {1.0, 2.0}) {
        const QImage rest = harness.picture(ratio);
        harness.snapshot(base + QStringLiteral("_rest@%1x").arg(int(ratio)), ratio);
        // The surface is centred; shadows spread evenly on both sides.
        const auto [first, last] = inkSpan(rest);
        QVERIFY(first >= 0);
        QVERIFY2(qAbs((first + last) - rest.width()) <= 2 * ratio + 1, qPrintable(QStringLiteral("%1..%2").arg(first).arg(last)));
        if (width >= 372)
            QVERIFY(last - first + 1 >= 372 * ratio);
        else
            QVERIFY(last - first + 1 <= width * ratio);
    }
    harness.setActive(true);
    if (built.interact)
        built.interact(harness);
    clock.advance(1500);
    for (qreal ratio : {1.0, 2.0})
        harness.snapshot(base + QStringLiteral("_active@%1x").arg(int(ratio)), ratio);
    QVERIFY(built.fit->fit().scale <= std::min(1.0, width / 372.0) + 1e-9);
}

KELVRA_TEST_CLASS(TestStagePictures)
#include "tst_stage_pictures.moc"
