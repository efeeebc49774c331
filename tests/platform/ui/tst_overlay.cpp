// The overlay layer lets the page beneath have every click where it shows nothing, and
// tooltips stand beside their targets inside the window.

#include "platform/ui/dialog_route.h"
#include "platform/ui/motion.h"
#include "platform/ui/overlay_layer.h"
#include "platform/ui/toast_card.h"
#include "platform/ui/toast_presenter.h"
#include "platform/ui/tooltip.h"
#include "support/multi_test.h"
#include "ui_test_support.h"

#include <QEnterEvent>
#include <QMap>
#include <QPushButton>
#include <QSignalSpy>

using namespace kelvra::ui;

// Scenes are staged on a 400 by 600 window and driven with clicks or hover events. The outcome is
// read from the page buttons' click counts, the presenter's dismissed signal and the tooltip
// bubble's geometry. Both data-driven tests build a fresh window per row, so no layer or toast
// carries over. Reduced motion does carry over, being a static setting, so each test sets it for
// itself and cleanup() puts it back.
class TestOverlay : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadFonts(); }
    // QTest calls this after every data row, also when a failed check has left the test early, so
    // a row's motion setting can't leak into the next.
    void cleanup() { Motion::setReduced(false); }
    void clicksPassThroughWhereEmpty_data();
    void clicksPassThroughWhereEmpty();
    void overlayStaysAboveLaterContent();
    void tooltipStandsBesideItsTarget_data();
    void tooltipStandsBesideItsTarget();
};

void TestOverlay::clicksPassThroughWhereEmpty_data()
{
    QTest::addColumn<QString>("scene");
    QTest::addColumn<QString>("clickOn");   // a page button
    QTest::addColumn<int>("expectedClicks");
    // Stands for one dismissed signal. "leaving toast" expects none, although the scene itself
    // calls dismiss().
    QTest::addColumn<bool>("toastTapped");
    QTest::newRow("empty layer") << "empty" << "top" << 1 << false;
    QTest::newRow("toast up, click beside it") << "toast" << "bottom" << 1 << false;
    QTest::newRow("toast up, click on it") << "toast" << "top" << 0 << true;
    QTest::newRow("tooltip only, click under the bubble") << "tooltip" << "belowTip" << 1 << false;
    QTest::newRow("leaving toast") << "leaving toast" << "top" << 1 << false;
    QTest::newRow("open dialog") << "dialog" << "bottom" << 0 << false;
    QTest::newRow("closing dialog") << "closing dialog" << "bottom" << 1 << false;
}

void TestOverlay::clicksPassThroughWhereEmpty()
{
    QFETCH(QString, scene);
    QFETCH(QString, clickOn);
    QFETCH(int, expectedClicks);
    QFETCH(bool, toastTapped);

    // Transitions that must still be running when the click comes use the hand clock.
    const bool midTransition = scene.startsWith(QLatin1String("leaving")) || scene.startsWith(QLatin1String("closing"));
    // False just for "leaving toast" and "closing dialog". With motion reduced their exit would
    // already be over when the click arrives, and they would test the same as an empty layer.
    Motion::setReduced(!midTransition);
    test::ManualClock clock;

    auto window = test::shownWindow({400, 600});
    QMap<QString, int> clicks;
    QMap<QString, QPushButton *> buttons;
    // The click handler keeps its own copy of the name, because the reference parameter is gone
    // once this lambda returns. The tally is shared by reference.
    const auto addButton = [&](const QString &name, QRect geometry) {
        auto *b = new QPushButton(name, window.get());
        b->setGeometry(geometry);
        b->show();
        QObject::connect(b, &QPushButton::clicked, b, [&clicks, name] { ++clicks[name]; });
        buttons[name] = b;
    };
    addButton(QStringLiteral("top"), {0, 0, 400, 60});
    addButton(QStringLiteral("tipTarget"), {150, 380, 100, 40});
    // Starts 6 px below the tooltip's target, which ends at y = 420, so a bubble placed under the
    // target has to cover part of this button.
    addButton(QStringLiteral("belowTip"), {0, 426, 400, 40});
    addButton(QStringLiteral("bottom"), {0, 540, 400, 60});

    OverlayLayer *layer = OverlayLayer::of(window.get());
    ToastPresenter *toasts = ToastPresenter::of(window.get());
    QSignalSpy dismissed(toasts, &ToastPresenter::dismissed);
    if (scene.contains(QLatin1String("toast"))) {
        const quint64 id = toasts->show({.message = QStringLiteral("Salvo"), .duration = 0ms});
        // Takes the toast through its entrance, so that it lies at its final place before its
        // position is checked.
        clock.advance(1000);
        // The click rows mean something only if the card really lies over the top button. Without
        // this check a toast standing elsewhere would let "leaving toast" pass.
        QVERIFY(toasts->card(id)->cardRect().intersects(QRectF(buttons[QStringLiteral("top")]->geometry())));
        if (scene.startsWith(QLatin1String("leaving"))) {
            toasts->dismiss(id);
            // A short step into the exit: the card is still shown, yet the row expects the click
            // to reach the button beneath.
            clock.advance(16);
            QVERIFY(toasts->card(id)->isVisible()); // still on its way out
        }
    } else if (scene == QLatin1String("tooltip")) {
        Tooltip *tip = Tooltip::attach(buttons[QStringLiteral("tipTarget")], QStringLiteral("Uma dica longa o bastante"));
        tip->showNow(Animated::No);
        // The later click goes to this button's centre, about (199, 445), so the bubble must cover
        // that very point to prove that it lets clicks through.
        QVERIFY(tip->bubble()->geometry().contains(buttons[QStringLiteral("belowTip")]->geometry().center()));
    } else if (scene.contains(QLatin1String("dialog"))) {
        auto *card = new QWidget();
        card->setFixedSize(300, 200);
        // Not dismissible, so the click can't start closing the route. In "open dialog" the page
        // must get nothing while the dialog simply stays up.
        ModalRoute *route = DialogRoute::show(window.get(), card, {.dismissible = false});
        clock.advance(1000);
        if (scene.startsWith(QLatin1String("closing"))) {
            route->close(1);
            clock.advance(16);
            QVERIFY(route->isVisible()); // still fading out
        }
    }
    // Shows that the click had a visible layer to pass through or be stopped by. The empty scene
    // makes no demand either way.
    QVERIFY(layer->isVisible() || scene == QLatin1String("empty"));

    QPushButton *target = buttons[clickOn];
    test::click(window.get(), test::centreIn(window.get(), target));
    // value() gives 0 for a button that was never clicked, which is what the rows with a blocked
    // click compare against.
    QCOMPARE(clicks.value(clickOn), expectedClicks);
    QCOMPARE(dismissed.count(), toastTapped ? 1 : 0);
}

// Content made after the layer is still drawn and hit beneath it.
void TestOverlay::overlayStaysAboveLaterContent()
{
    Motion::setReduced(true);
    auto window = test::shownWindow({400, 600});
    ToastPresenter *toasts = ToastPresenter::of(window.get());
    toasts->show({.message = QStringLiteral("Olá"), .duration = 0ms});
    // Qt places a new child above its existing siblings, so this button would cover the toast
    // unless the layer goes back to the top.
    auto *late = new QPushButton(QStringLiteral("depois"), window.get());
    late->setGeometry(0, 0, 400, 100);
    late->show();
    int clicks = 0;
    QObject::connect(late, &QPushButton::clicked, [&clicks] { ++clicks; });
    QSignalSpy dismissed(toasts, &ToastPresenter::dismissed);
    test::click(window.get(), QPoint(200, 30));
    QCOMPARE(dismissed.count(), 1); // the toast above took it
    QCOMPARE(clicks, 0);
    // No wait is needed after the first click, since even a toast on its way out lets clicks
    // through.
    test::click(window.get(), QPoint(200, 30));
    QCOMPARE(clicks, 1); // and with the toast gone the late button is reachable
}

void TestOverlay::tooltipStandsBesideItsTarget_data()
{
    QTest::addColumn<QRect>("target");
    QTest::addColumn<bool>("preferAbove");
    QTest::addColumn<bool>("expectAbove");
    QTest::newRow("middle, below") << QRect(180, 280, 40, 40) << false << false;
    QTest::newRow("middle, above") << QRect(180, 280, 40, 40) << true << true;
    // The target ends at y = 600, the window's lower edge, so there is no room below and the
    // preference has to give way.
    QTest::newRow("bottom edge flips above") << QRect(180, 565, 40, 35) << false << true;
    QTest::newRow("top edge flips below") << QRect(180, 0, 40, 30) << true << false;
    QTest::newRow("right edge") << QRect(370, 280, 30, 30) << false << false;
    QTest::newRow("left edge") << QRect(0, 280, 30, 30) << true << true;
}

void TestOverlay::tooltipStandsBesideItsTarget()
{
    QFETCH(QRect, target);
    QFETCH(bool, preferAbove);
    QFETCH(bool, expectAbove);
    Motion::setReduced(true);

    auto window = test::shownWindow({400, 600});
    auto *button = new QPushButton(window.get());
    button->setGeometry(target);
    button->show();
    const QString text = QStringLiteral("Configurações da conta");
    // The short delay lets the test see both states: still hidden right after the pointer enters,
    // then shown. No hand clock is used here, so QTRY_VERIFY waits in real time.
    Tooltip *tip = Tooltip::attach(button, text, preferAbove ? TooltipPlacement::Above : TooltipPlacement::Below, 20ms);
    // Takes the same point in button, window and global coordinates. Sending the event directly
    // makes the hover independent of where the real pointer is.
    QEnterEvent enter(QPointF(5, 5), button->mapTo(window.get(), QPointF(5, 5)), button->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(button, &enter);
    QVERIFY(!tip->isShown());
    QTRY_VERIFY(tip->isShown());

    const QRect bubble = tip->bubble()->geometry();
    const int margin = TooltipStyle{}.windowMargin;
    QVERIFY2(window->rect().marginsRemoved({margin, margin, margin, margin}).contains(bubble),
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(bubble.x()).arg(bubble.y()).arg(bubble.width()).arg(bubble.height())));
    QVERIFY(!bubble.intersects(target));
    QCOMPARE(bubble.bottom() < target.top(), expectAbove);
    // Centred on its target unless the window's edge pushed it aside.
    const int inset = window->width() - margin;
    // Applies when a centred bubble would fit between the margins. The middle targets have their
    // centre at x = 199; the right-edge one has it at 384, where all but a very narrow bubble must
    // shift left. The 1 px of slack covers integer rounding of the centres.
    if (target.center().x() - bubble.width() / 2 >= margin && target.center().x() + bubble.width() / 2 <= inset)
        QVERIFY(qAbs(bubble.center().x() - target.center().x()) <= 1);
    QCOMPARE(tip->bubble()->accessibleName(), text);

    // The bubble must be gone as soon as the event returns, so this check doesn't poll.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(button, &leave);
    QVERIFY(!tip->isShown());
}

KELVRA_TEST_CLASS(TestOverlay)
#include "tst_overlay.moc"
