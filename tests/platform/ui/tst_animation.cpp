// The one animation idiom: value animations on the shared driver, the reduced-motion
// switch, and entrance effects drawn through a transition effect.

#include "platform/ui/animation.h"
#include "platform/ui/dialog_route.h"
#include "platform/ui/entrance_effect.h"
#include "platform/ui/motion.h"
#include "platform/ui/sheet_route.h"
#include "platform/ui/toast_card.h"
#include "platform/ui/toast_presenter.h"
#include "platform/ui/tooltip.h"
#include "support/multi_test.h"
#include "ui_test_support.h"

#include <QAccessible>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>

using namespace kelvra::ui;
using kelvra::ui::test::ManualClock;

namespace {

// A plain coloured square, to see whether an effect really draws it.
class Swatch : public QWidget {
public:
    Swatch(QColor colour, QWidget *parent) : QWidget(parent), m_colour(colour) {}

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), m_colour); }

private:
    QColor m_colour;
};

// A fixed-size block, for routes to place.
QWidget *block(QSize size)
{
    auto *w = new QWidget();
    w->setFixedSize(size);
    return w;
}

} // namespace

class TestAnimation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadFonts(); }
    void valueFollowsItsEasing_data();
    void valueFollowsItsEasing();
    void reversedMidwayTurnsBackFromWhereItIs();
    void reducedMotionJumpsToTheEnd_data();
    void reducedMotionJumpsToTheEnd();
    void entranceDrawsEachStage_data();
    void entranceDrawsEachStage();
    void widgetGoneDuringDelayNeverAnimates();
};

void TestAnimation::valueFollowsItsEasing_data()
{
    QTest::addColumn<int>("easing");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<int>("durationMs");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<int>("atMs");
    QTest::addColumn<double>("expected");
    QTest::addColumn<bool>("finished");
    QTest::newRow("linear half-way") << int(QEasingCurve::Linear) << 0.0 << 100.0 << 200 << 0 << 100 << 50.0 << false;
    // ease-out cubic: 1 - (1 - t)^3
    QTest::newRow("out-cubic half-way") << int(QEasingCurve::OutCubic) << 0.0 << 1.0 << 200 << 0 << 100 << 0.875 << false;
    QTest::newRow("out-cubic downwards") << int(QEasingCurve::OutCubic) << 1.0 << 0.0 << 200 << 0 << 100 << 0.125 << false;
    // ease-in cubic: t^3
    QTest::newRow("in-cubic quarter") << int(QEasingCurve::InCubic) << 10.0 << 20.0 << 400 << 0 << 100 << 10.15625 << false;
    // ease-out back overshoots its target: 1 + 2.70158 (t-1)^3 + 1.70158 (t-1)^2 at t = 0.5
    QTest::newRow("out-back overshoots") << int(QEasingCurve::OutBack) << 0.0 << 1.0 << 200 << 0 << 100 << 1.0876975 << false;
    QTest::newRow("inside the delay") << int(QEasingCurve::Linear) << 3.0 << 7.0 << 200 << 100 << 60 << 3.0 << false;
    QTest::newRow("half-way after the delay") << int(QEasingCurve::Linear) << 0.0 << 1.0 << 200 << 100 << 200 << 0.5 << false;
    QTest::newRow("past the end") << int(QEasingCurve::OutCubic) << 0.0 << 5.0 << 200 << 0 << 500 << 5.0 << true;
    QTest::newRow("exactly at the end") << int(QEasingCurve::InCubic) << 2.0 << 4.0 << 200 << 50 << 250 << 4.0 << true;
}

void TestAnimation::valueFollowsItsEasing()
{
    QFETCH(int, easing);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(int, durationMs);
    QFETCH(int, delayMs);
    QFETCH(int, atMs);
    QFETCH(double, expected);
    QFETCH(bool, finished);

    ManualClock clock;
    ValueAnimation animation;
    int updates = 0;
    int finishes = 0;
    animation.start([&] { ++updates; }, from, to, std::chrono::milliseconds(durationMs),
                    {.easing = QEasingCurve::Type(easing),
                     .delay = std::chrono::milliseconds(delayMs),
                     .onFinished = [&] { ++finishes; }});
    QCOMPARE(animation.value(), from);
    clock.advance(atMs);
    QVERIFY2(qAbs(animation.value() - expected) < 1e-6, qPrintable(QString::number(animation.value(), 'f', 7)));
    QCOMPARE(animation.animating(), !finished);
    QCOMPARE(finishes, finished ? 1 : 0);
    QVERIFY(updates > 0);
    // Further frames change nothing once it has ended, and the end is reported once.
    clock.advance(1000);
    QCOMPARE(animation.value(), to);
    QCOMPARE(finishes, 1);
    QCOMPARE(AnimationDriver::instance().runningCount(), 0);
}

void TestAnimation::reversedMidwayTurnsBackFromWhereItIs()
{
    ManualClock clock;
    ValueAnimation hover;
    hover.start({}, 0, 1, 200ms, {.easing = QEasingCurve::Linear});
    clock.advance(50);
    QCOMPARE(hover.value(), 0.25);
    // The pointer leaves: back to 0 from 0.25, with no jump to 1 or 0 first.
    hover.animateTo({}, 0, 200ms, {.easing = QEasingCurve::Linear});
    QCOMPARE(hover.value(), 0.25);
    clock.advance(100);
    QCOMPARE(hover.value(), 0.125);
    clock.advance(100);
    QCOMPARE(hover.value(), 0.0);
    QVERIFY(!hover.animating());
}

// Every animated piece of the kit, started with reduced motion on ("before") or turned
// on while it runs ("during"), is found in its end state without the clock moving.
void TestAnimation::reducedMotionJumpsToTheEnd_data()
{
    QTest::addColumn<QString>("piece");
    QTest::addColumn<bool>("duringRun");
    for (const char *piece : {"value", "loop", "entrance", "toast", "dialog", "sheet", "tooltip"}) {
        QTest::addRow("%s, reduced before", piece) << QString::fromLatin1(piece) << false;
        QTest::addRow("%s, reduced during", piece) << QString::fromLatin1(piece) << true;
    }
}

void TestAnimation::reducedMotionJumpsToTheEnd()
{
    QFETCH(QString, piece);
    QFETCH(bool, duringRun);

    ManualClock clock;
    auto window = test::shownWindow();
    const ScopedReducedMotion reduced(!duringRun); // restores full motion at the end

    ValueAnimation value;
    int finishes = 0;
    std::function<bool()> atEnd;
    if (piece == QLatin1String("value") || piece == QLatin1String("loop")) {
        value.start({}, 2, 9, 300ms, {.loop = piece == QLatin1String("loop"), .onFinished = [&] { ++finishes; }});
        atEnd = [&] { return value.value() == 9 && !value.animating() && finishes == 1; };
    } else if (piece == QLatin1String("entrance")) {
        auto *w = new Swatch(Qt::red, window.get());
        w->setGeometry(10, 10, 50, 50);
        w->show();
        EntranceEffect *e = EntranceEffect::play(w, {.duration = 420ms, .delay = 200ms, .fadeFrom = 0, .slideFrom = {0, 16}});
        atEnd = [e, w] { return e->progress() == 1 && e->opacity() == 1 && e->offset().isNull() && !w->graphicsEffect(); };
    } else if (piece == QLatin1String("toast")) {
        ToastPresenter *toasts = ToastPresenter::of(window.get());
        const quint64 id = toasts->show({.message = QStringLiteral("Salvo")});
        atEnd = [toasts, id] {
            ToastCard *card = toasts->card(id);
            return card && card->presence() == 1 && qFuzzyCompare(card->cardRect().top(), toasts->style().topInset);
        };
    } else if (piece == QLatin1String("dialog")) {
        DialogRoute *route = DialogRoute::show(window.get(), block({200, 120}),
                                               {.transition = {.duration = 300ms, .fadeFrom = 0, .scaleFrom = 0.9}});
        atEnd = [route] { return route->barrierLevel() == 1 && !route->content()->graphicsEffect(); };
    } else if (piece == QLatin1String("sheet")) {
        SheetRoute *route = SheetRoute::show(window.get(), block({400, 150}));
        atEnd = [route, &window] {
            return route->rise() == 1 && route->content()->geometry().bottom() == window->height() - 1;
        };
    } else if (piece == QLatin1String("tooltip")) {
        auto *target = new QWidget(window.get());
        target->setGeometry(100, 100, 40, 40);
        target->show();
        Tooltip *tip = Tooltip::attach(target, QStringLiteral("Fechar"));
        tip->showNow();
        atEnd = [tip] {
            QWidget *bubble = tip->bubble();
            return bubble && QAccessible::queryAccessibleInterface(bubble) && tip->isShown()
                && AnimationDriver::instance().runningCount() == 0;
        };
    }
    QVERIFY(atEnd);
    if (duringRun) {
        clock.advance(16);
        QVERIFY2(!atEnd(), "the piece should still be animating before motion is reduced");
        Motion::setReduced(true);
    }
    QVERIFY(atEnd());
    QCOMPARE(AnimationDriver::instance().runningCount(), 0);
}

// An entrance of a red square on a white page, drawn at each stage: hidden during the
// delay, partly shown mid-way (faded, shifted), and plainly drawn at rest.
void TestAnimation::entranceDrawsEachStage_data()
{
    QTest::addColumn<int>("atMs");
    QTest::addColumn<double>("opacity");
    QTest::addColumn<QPointF>("offset");
    QTest::addColumn<bool>("atRest");
    // delay 100, duration 200, linear: fade from 0, slide up from 40 px lower
    QTest::newRow("in the delay") << 50 << 0.0 << QPointF(0, 40) << false;
    QTest::newRow("half-way") << 200 << 0.5 << QPointF(0, 20) << false;
    QTest::newRow("at rest") << 300 << 1.0 << QPointF(0, 0) << true;
}

void TestAnimation::entranceDrawsEachStage()
{
    QFETCH(int, atMs);
    QFETCH(double, opacity);
    QFETCH(QPointF, offset);
    QFETCH(bool, atRest);

    ManualClock clock;
    QWidget page;
    page.resize(200, 200);
    page.setAutoFillBackground(true);
    QPalette pal = page.palette();
    pal.setColor(QPalette::Window, Qt::white);
    page.setPalette(pal);
    auto *square = new Swatch(Qt::red, &page);
    square->setGeometry(50, 50, 100, 60);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    EntranceEffect *effect = EntranceEffect::play(
        square, {.duration = 200ms, .delay = 100ms, .curve = QEasingCurve::Linear, .fadeFrom = 0, .slideFrom = {0, 40}});
    QSignalSpy entered(effect, &EntranceEffect::entered);
    clock.advance(atMs);
    QCOMPARE(effect->opacity(), opacity);
    QCOMPARE(effect->offset(), offset);
    QCOMPARE(entered.count(), atRest ? 1 : 0);
    QCOMPARE(square->graphicsEffect() == nullptr, atRest);

    const QImage shot = page.grab().toImage();
    // A point inside the square's own rectangle but above its shifted position.
    const QColor top = shot.pixelColor(100, 55);
    // A point inside where the square is drawn now.
    const QColor drawn = shot.pixelColor(100, int(80 + offset.y()));
    if (opacity == 0) {
        QCOMPARE(drawn, QColor(Qt::white));
    } else {
        // Red over white at the effect's opacity: green and blue fall as opacity rises.
        QVERIFY2(qAbs(drawn.green() - qRound(255 * (1 - opacity))) <= 3, qPrintable(drawn.name()));
        QCOMPARE(drawn.red(), 255);
    }
    if (offset.y() > 10)
        QCOMPARE(top, QColor(Qt::white)); // the square has not reached its place yet
}

void TestAnimation::widgetGoneDuringDelayNeverAnimates()
{
    ManualClock clock;
    QWidget page;
    QPointer<QWidget> item = new QWidget(&page);
    QPointer<EntranceEffect> effect = EntranceEffect::play(item, {.duration = 420ms, .delay = 480ms, .fadeFrom = 0});
    QCOMPARE(AnimationDriver::instance().runningCount(), 1);
    delete item;
    QVERIFY(!effect);
    QCOMPARE(AnimationDriver::instance().runningCount(), 0);
    clock.advance(1000); // a frame after the widget is gone must touch nothing of it
}

KELVRA_TEST_CLASS(TestAnimation)
#include "tst_animation.moc"
