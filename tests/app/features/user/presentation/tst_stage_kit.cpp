// The stage kit on the injected animation clock: how a panel is fitted into boxes, the
// goal bar's clamping and glide, the pulse dot's breath and freeze, caption casing.

#include "features/user/presentation/stages/phone_frame.h"
#include "features/user/presentation/stages/stage_bar.h"
#include "features/user/presentation/stages/stage_fit.h"
#include "features/user/presentation/stages/stage_label.h"
#include "features/user/presentation/stages/stage_panel.h"
#include "features/user/presentation/stages/stage_pulse_dot.h"
#include "features/user/presentation/stages/stage_text.h"
#include "platform/ui/fonts.h"
#include "presentation_test_support.h"
#include "support/manual_animation_clock.h"
#include "support/multi_test.h"
#include "support/test_paths.h"
#include "support/stage_harness.h"

#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace kelvra;

// Checks the stage widgets by measured values: the scale and offset of a fitted panel, the fill of
// a bar, the glow of a dot, the text of a label and single pixels of a phone picture. Slots with a
// _data twin run once per row of its table. The bar and dot tests declare a manual clock before
// the widget and step it by exact milliseconds, so a value halfway through a motion is as
// repeatable as a settled one.
class TestStageKit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void fitScalesDownOnlyAndCentres_data();
    void fitScalesDownOnlyAndCentres();
    void barClampsAndGlides_data();
    void barClampsAndGlides();
    void barJumpsUnderReducedMotion();
    void pulseBreathes_data();
    void pulseBreathes();
    void pulseFreezesUnderReducedMotionAndResumes();
    void pulseMountedUnderReducedMotionStandsStill();
    void labelIsDrawnInCapitals_data();
    void labelIsDrawnInCapitals();
    void phoneFrameCoversItsScreenInsideTheOutline();
};

void TestStageKit::initTestCase()
{
    QVERIFY(ui::loadKitFonts(kelvra::test::buildDataPath(u"fonts")));
}

void TestStageKit::fitScalesDownOnlyAndCentres_data()
{
    QTest::addColumn<QSize>("box");
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("heightBound");

    // The panel below is 372 × 300 at its design width.
    QTest::newRow("half as wide") << QSize(186, 2000) << 0.5 << false;
    QTest::newRow("exactly the design width") << QSize(372, 2000) << 1.0 << false;
    QTest::newRow("wider and taller: natural size") << QSize(600, 2000) << 1.0 << false;
    // The width alone would allow scale 1; the height allows 150 / 300 = 0.5, and the smaller of
    // the two wins.
    QTest::newRow("wide but short: the height decides") << QSize(600, 150) << 0.5 << true;
    QTest::newRow("a fifth as wide") << QSize(74, 2000) << 74.0 / 372 << false;
}

void TestStageKit::fitScalesDownOnlyAndCentres()
{
    QFETCH(QSize, box);
    QFETCH(double, scale);
    QFETCH(bool, heightBound);

    auto *panel = new StagePanel(ui::space::Px16);
    auto *filler = new QWidget;
    // The panel adds its padding above and below, so the filler gives up both to bring the whole
    // to 300.
    filler->setFixedHeight(300 - 2 * ui::space::Px16);
    panel->column()->addWidget(filler);
    auto *fit = new StageFit(panel);
    test::StageHarness harness(fit, box);

    QCOMPARE(fit->designSize(), QSize(372, 300));
    const ui::ScaledFit f = fit->fit();
    QCOMPARE(f.scale, scale);
    // Centred both ways in the box.
    QCOMPARE(f.offset.x(), (box.width() - 372 * scale) / 2);
    // For the 600 × 2000 box the offsets are (600 - 372) / 2 = 114 and (2000 - 300) / 2 = 850.
    QCOMPARE(f.offset.y(), (box.height() - 300 * scale) / 2);
    // True only when the scaled panel fills the height exactly: 300 × 0.5 = 150 in the short box,
    // against 2000 elsewhere.
    QCOMPARE(heightBound, 300 * scale == box.height());
    // The panel's own widgets keep their design geometry: the surface is 372 wide.
    QCOMPARE(panel->surfaceRect().width(), 372.0);
}

void TestStageKit::barClampsAndGlides_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("settled"); // share of the track drawn once settled

    QTest::newRow("above one fills the track exactly") << 1.4 << 1.0;
    QTest::newRow("zero keeps a vanishing fill") << 0.0 << StageBar::kEmptyFactor;
    QTest::newRow("below zero as zero") << -0.3 << StageBar::kEmptyFactor;
    QTest::newRow("a share") << 250.0 / 495 << 250.0 / 495;
}

void TestStageKit::barClampsAndGlides()
{
    QFETCH(double, value);
    QFETCH(double, settled);

    test::ManualAnimationClock clock;
    auto *bar = new StageBar(value, Qt::yellow, Qt::red, 7);
    test::StageHarness harness(bar, QSize(300, 7));
    // Built: it grows from nothing.
    QCOMPARE(bar->fillFactor(), StageBar::kEmptyFactor);
    clock.advance(380);
    // Rows at or below zero end where they start, so they have no midway value to look for.
    if (settled > StageBar::kEmptyFactor) {
        QVERIFY(bar->fillFactor() > 0.5 * settled);
        QVERIFY(bar->fillFactor() < settled);
    }
    clock.advance(380);
    QCOMPARE(bar->fillFactor(), settled);
    QCOMPARE(bar->fillWidth(), 300 * settled);
    // QCOMPARE lets doubles differ slightly; this bound does not, so a fill a hair wider than its
    // track fails.
    QVERIFY(bar->fillWidth() <= 300);
}

void TestStageKit::barJumpsUnderReducedMotion()
{
    test::ManualAnimationClock clock;
    auto *bar = new StageBar(0.5, Qt::yellow, Qt::red, 7);
    test::StageHarness harness(bar, QSize(300, 7));
    clock.advance(760);
    QCOMPARE(bar->fillFactor(), 0.5);
    test::ScopedAppReducedMotion reduced;
    bar->setValue(0.6);
    // The clock is not stepped after setValue: the new value must be there at once.
    QCOMPARE(bar->fillFactor(), 0.6);
}

void TestStageKit::pulseBreathes_data()
{
    QTest::addColumn<int>("ms");
    QTest::addColumn<double>("pulse");

    QTest::newRow("mounted") << 0 << 0.0;
    QTest::newRow("halfway up") << 600 << 0.5;
    QTest::newRow("top") << 1200 << 1.0;
    // A breath is a straight rise of 1200 ms and an equal fall: 1800 ms is 600 ms down from the
    // top, so 0.5 again.
    QTest::newRow("halfway down") << 1800 << 0.5;
    QTest::newRow("one breath") << 2400 << 0.0;
    QTest::newRow("again") << 3000 << 0.5;
}

void TestStageKit::pulseBreathes()
{
    QFETCH(int, ms);
    QFETCH(double, pulse);

    test::ManualAnimationClock clock;
    StagePulseDot dot(QColor(0xEF5350), 6);
    clock.advance(ms);
    // An absolute tolerance, because the relative one of QCOMPARE leaves no room for error when
    // the expected value is 0.
    QVERIFY(qAbs(dot.pulse() - pulse) < 1e-9);
    // At half pulse the glow has opacity 0.475, spread 2 and blur 5.5; at the top 0.7, 3 and 8.
    QVERIFY(qAbs(dot.glowOpacity() - (0.25 + 0.45 * pulse)) < 1e-9);
    QVERIFY(qAbs(dot.glowSpread() - (1 + 2 * pulse)) < 1e-9);
    QVERIFY(qAbs(dot.glowBlur() - (3 + 5 * pulse)) < 1e-9);
}

void TestStageKit::pulseFreezesUnderReducedMotionAndResumes()
{
    test::ManualAnimationClock clock;
    StagePulseDot dot(QColor(0xEF5350), 6);
    clock.advance(300);
    QCOMPARE(dot.pulse(), 0.25);
    {
        test::ScopedAppReducedMotion reduced;
        QCOMPARE(dot.pulse(), 0.25);
        QVERIFY(!dot.pulsing());
        // These 900 ms must not count towards the breath, which stands at 300 ms of its rise
        // before and after them.
        clock.advance(900);
        QCOMPARE(dot.pulse(), 0.25);
    }
    // Resumed from where it stood, still rising.
    QVERIFY(dot.pulsing());
    clock.advance(300);
    QCOMPARE(dot.pulse(), 0.5);
    // Makes 1800 ms of motion in all (300 + 300 + 1200), the frozen 900 left out.
    clock.advance(1200);
    QCOMPARE(dot.pulse(), 0.5); // past the top, on the way down
}

void TestStageKit::pulseMountedUnderReducedMotionStandsStill()
{
    test::ManualAnimationClock clock;
    // Reduced motion is on before the dot exists, so the dot rests at pulse 0 with the glow's
    // lowest values.
    test::ScopedAppReducedMotion reduced;
    StagePulseDot dot(QColor(0xEF5350), 6);
    clock.advance(700);
    QVERIFY(!dot.pulsing());
    QCOMPARE(dot.glowOpacity(), 0.25);
    QCOMPARE(dot.glowSpread(), 1.0);
    QCOMPARE(dot.glowBlur(), 3.0);
}

void TestStageKit::labelIsDrawnInCapitals_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    QTest::newRow("plain") << QStringLiteral("meta da semana") << QStringLiteral("META DA SEMANA");
    QTest::newRow("accents") << QStringLiteral("quando você rende mais") << QStringLiteral("QUANDO VOCÊ RENDE MAIS");
    QTest::newRow("acute and digits") << QStringLiteral("sexta, 7 de agosto · próximo")
                                      << QStringLiteral("SEXTA, 7 DE AGOSTO · PRÓXIMO");
    QTest::newRow("cedilla and tilde") << QStringLiteral("inscrições e provas") << QStringLiteral("INSCRIÇÕES E PROVAS");
}

void TestStageKit::labelIsDrawnInCapitals()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    const StageLabel label(text);
    QCOMPARE(label.shownText(), shown);
    // Assistive technology is given the capitals as drawn, not the text passed in.
    QCOMPARE(label.accessibleName(), shown);
}

void TestStageKit::phoneFrameCoversItsScreenInsideTheOutline()
{
    // A wide red screenshot: covering the tall screen, it must be cut at the sides and
    // never leak past the phone's rounded corners or over the notch.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("screen.png"));
    QImage shot(400, 200, QImage::Format_RGB32);
    shot.fill(Qt::red);
    QVERIFY(shot.save(path));
    auto *phone = new PhoneFrame(path, 180, QColor(0x8B45A3), 1);
    test::StageHarness harness(phone, phone->sizeHint());
    harness.snapshot(QStringLiteral("kit_phone_frame@2x"), 2);
    // At ratio 1 a picture pixel is one widget unit, so points taken from phoneRect() can index it
    // directly.
    const QImage picture = harness.picture(1);
    const QRectF body = phone->phoneRect();
    const auto redAt = [&](QPointF at) {
        const QColor c = picture.pixelColor(at.toPoint());
        // The colour handed to the frame has a red of 139, so it cannot pass for the screenshot;
        // the margins leave room for smoothing.
        return c.red() > 150 && c.green() < 80;
    };
    QVERIFY(redAt(body.center()));
    QVERIFY(redAt(QPointF(body.left() + 10, body.bottom() - 40)));
    QVERIFY(!redAt(body.topLeft() + QPointF(2, 2)));
    // 180 × 0.089 is about 16 px below the top edge, on the centre line.
    QVERIFY(!redAt(QPointF(body.center().x(), body.top() + 180 * (0.034 + 0.024 + 0.031))));
}

KELVRA_TEST_CLASS(TestStageKit)
#include "tst_stage_kit.moc"
