/*
 * Drives a confirmation dialog inside a real window and checks the value its awaited task yields,
 * the layout of its buttons, how it can be dismissed and when it closes. The tests follow one
 * path: show() starts the dialog and hands back a task, openDialog() finds the widget in the
 * window, a click or key acts on it, and awaiting the task gives the result. An invalid QVariant
 * means the dialog ended without a value, which differs from a valid false. Timing is cut short by
 * a reduced-motion guard, except in the reverse-animation test, where a hand-moved clock drives
 * the frames.
 */
#include "core/utils/responsive.h"
#include "core/widgets/custom_dialog.h"
#include "core/widgets/custom_dialog_button.h"
#include "platform/ui/animation.h"
#include "platform/ui/entrance_effect.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/motion.h"
#include "support/coro_test.h"
#include "support/multi_test.h"
#include "support/paint_warnings.h"
#include "widgets_test_support.h"

#include <QTimer>
#include <QLabel>
#include <QSignalSpy>

using namespace kelvra;

namespace {
// Handed to the dialog as its icon; no check here depends on which glyph it selects.
constexpr char32_t kLogOut = 0xE10E;

// A clock the test moves by hand, for the animation driver.
class ManualClock {
public:
    // The installed lambda reads m_now through this, so the destructor has to take it out of the
    // driver again. Declare the clock before the window and the task: locals are destroyed in
    // reverse, so both are gone before the time source is.
    ManualClock() { ui::AnimationDriver::instance().setTimeSource([this] { return m_now; }); }
    ~ManualClock() { ui::AnimationDriver::instance().setTimeSource({}); }
    void advance(qint64 ms)
    {
        // Time moves before the tick, so an animation stepped by that tick sees the new value.
        m_now += ms;
        ui::AnimationDriver::instance().tick();
    }

private:
    // Milliseconds. After advance(100) and advance(300) it reads 1400.
    qint64 m_now = 1000;
};

CustomDialog *openDialog(QWidget *window)
{
    // Searches all descendants and gives null when there is none, so the tests use it both to
    // fetch the dialog and to check that it is gone.
    return window->findChild<CustomDialog *>();
}
} // namespace

class TestCustomDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadKitFonts(); }

    void buttonsReturnTheirResults_data();
    void buttonsReturnTheirResults();
    void buttonsSideBySideOrStacked_data();
    void buttonsSideBySideOrStacked();
    void contentReplacesSubtitle();
    void dismissalFollowsTheFlag_data();
    void dismissalFollowsTheFlag();
    void closesAfterTheReverseAnimation();
    void failingActionLeavesItOpen();
};

void TestCustomDialog::buttonsReturnTheirResults_data()
{
    QTest::addColumn<QString>("press");   // "primary" or "secondary"
    QTest::addColumn<bool>("primaryHasCallback");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("primary's value") << "primary" << true << QVariant(QStringLiteral("sair"));
    // A valid QVariant holding false, which must not be confused with the invalid one expected in
    // the next row.
    QTest::newRow("secondary's value") << "secondary" << true << QVariant(false);
    QTest::newRow("primary without callback") << "primary" << false << QVariant();
}

// The pressed button decides the result: its callback's value becomes the value of the task. For
// the first row, the click starts the timer coroutine, which returns "sair" about 1 ms later, and
// only then may the dialog finish with it.
void TestCustomDialog::buttonsReturnTheirResults()
{
    QFETCH(QString, press);
    QFETCH(bool, primaryHasCallback);
    QFETCH(QVariant, expected);
    ui::ScopedReducedMotion motion;
    auto window = test::shownWindow({400, 700});
    DialogAction primary{.label = QStringLiteral("Sair"), .icon = kLogOut};
    if (primaryHasCallback) {
        // Asynchronous on purpose: the dialog must wait for it.
        primary.callback = []() -> QCoro::Task<QVariant> {
            // A local of the coroutine lives in its frame, so the timer survives the suspension at
            // co_await.
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(1);
            (void)co_await waitForSignal(&timer, &QTimer::timeout);
            co_return QStringLiteral("sair");
        };
    }
    auto task = CustomDialog::show(window.get(), kLogOut, primary, QStringLiteral("Sair da conta?"),
                                   {.subtitle = QStringLiteral("Você precisará entrar de novo."),
                                    .secondaryAction = DialogAction{.label = QStringLiteral("Cancelar"),
                                                                    .callback = DialogAction::returning(false)}});
    CustomDialog *dialog = openDialog(window.get());
    QVERIFY(dialog);
    // show() returns with the dialog already in the window, but its buttons may become visible
    // later, and a click needs a visible target.
    QTRY_VERIFY(dialog->primaryButton()->isVisible());
    test::click(window.get(), press == "primary" ? dialog->primaryButton() : dialog->secondaryButton());
    KELVRA_AWAIT(result, std::move(task));
    QCOMPARE(result.value(), expected);
    // The result can arrive before the widget is deleted, so its removal is polled for.
    QTRY_VERIFY(!openDialog(window.get()));
}

void TestCustomDialog::buttonsSideBySideOrStacked_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<QString>("secondary");
    QTest::addColumn<QString>("primary");
    QTest::addColumn<bool>("destructiveSecondary");
    QTest::addColumn<bool>("inRow");
    QTest::addColumn<int>("cardWidth"); // the form cap, inside 40 px from each side
    // 400 less 40 on each side leaves 320. The next row gives 340 - 80 = 260, and the desktop row
    // has 1200 available but stops at the cap of 500.
    QTest::newRow("short labels on a phone") << 400 << "Cancelar" << "Sair" << false << true << 320;
    QTest::newRow("long labels on a narrow phone")
        << 340 << "Continuar estudando agora" << "Encerrar a sessão de foco" << false << false << 260;
    QTest::newRow("destructive secondary on a desktop") << 1280 << "Excluir" << "Manter" << true << true << 500;
}

void TestCustomDialog::buttonsSideBySideOrStacked()
{
    QFETCH(int, windowWidth);
    QFETCH(QString, secondary);
    QFETCH(QString, primary);
    QFETCH(bool, destructiveSecondary);
    QFETCH(bool, inRow);
    QFETCH(int, cardWidth);
    ui::ScopedReducedMotion motion;
    auto window = test::shownWindow({windowWidth, 800});
    auto task = CustomDialog::show(window.get(), kLogOut, {.label = primary}, QStringLiteral("Tem certeza?"),
                                   {.secondaryAction = DialogAction{.label = secondary, .destructive = destructiveSecondary}});
    CustomDialog *dialog = openDialog(window.get());
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->primaryButton()->isVisible());
    // Both rectangles are relative to the buttons' parent, so they can be compared directly and
    // mapped to the window together further down.
    const QRect p = dialog->primaryButton()->geometry();
    const QRect s = dialog->secondaryButton()->geometry();
    QCOMPARE(dialog->buttonsInRow(), inRow);
    if (inRow) {
        QCOMPARE(p.top(), s.top());
        QVERIFY(s.right() < p.left()); // secondary on the left, primary on the right
        // An odd width cannot be halved evenly: 271 px splits into 135 and 136.
        QVERIFY(qAbs(p.width() - s.width()) <= 1);
    } else {
        QVERIFY(p.bottom() < s.top()); // primary on top
        QCOMPARE(p.width(), s.width());
    }
    // The buttons span the centred card's width less its scaled padding.
    const double pad = 24 * Responsive::forWidth(windowWidth).space(1);
    // The card is centred, so at a 400 px window its edge is at (400 - 320) / 2 = 40. If the scale
    // were 1, the buttons would start at 40 + 24 = 64 and end at 336.
    const double left = (windowWidth - cardWidth) / 2.0 + pad;
    // The union covers both arrangements: in a row it runs from the secondary's left to the
    // primary's right, and stacked it is the shared width.
    const QRect span = p.united(s).translated(dialog->primaryButton()->parentWidget()->mapTo(window.get(), QPoint()));
    QVERIFY2(qAbs(span.left() - left) <= 1.5, qPrintable(QString::number(span.left())));
    // QRect::right() is left + width - 1, hence the + 1. The tolerance absorbs a fractional
    // padding rounded to whole pixels.
    QVERIFY2(qAbs(span.right() + 1 - (windowWidth - left)) <= 1.5, qPrintable(QString::number(span.right())));
    QCOMPARE(dialog->secondaryButton()->look(),
             destructiveSecondary ? CustomDialogButton::Look::Destructive : CustomDialogButton::Look::Outlined);
    QCOMPARE(dialog->primaryButton()->look(), CustomDialogButton::Look::Filled);
    // No button is pressed in this test, so the route is closed directly to let the task complete
    // before the window goes away.
    ui::ModalRoute::of(dialog)->close();
    KELVRA_AWAIT(result, std::move(task));
}

void TestCustomDialog::contentReplacesSubtitle()
{
    ui::ScopedReducedMotion motion;
    auto window = test::shownWindow({400, 700});
    // Created without a parent. The ancestor check below shows that it ends up inside the dialog,
    // so Qt deletes it along with the dialog.
    auto *content = new QLabel(QStringLiteral("Conteúdo próprio"));
    auto task = CustomDialog::show(window.get(), kLogOut, {.label = QStringLiteral("Ok")}, QStringLiteral("Aviso"),
                                   {.subtitle = QStringLiteral("Subtítulo que não aparece"), .content = content});
    CustomDialog *dialog = openDialog(window.get());
    QVERIFY(dialog);
    QTRY_VERIFY(content->isVisible());
    QVERIFY(dialog->isAncestorOf(content));
    // The replaced subtitle must not linger for screen readers either.
    QVERIFY(dialog->accessibleDescription().isEmpty());
    // The content sits between the title and the button.
    QVERIFY(content->mapTo(dialog, QPoint(0, content->height())).y()
            <= dialog->primaryButton()->mapTo(dialog, QPoint(0, 0)).y());
    // A label squashed to zero height could still pass the position check above.
    QVERIFY(content->height() > 0);
    test::click(window.get(), dialog->primaryButton());
    KELVRA_AWAIT(result, std::move(task));
}

void TestCustomDialog::dismissalFollowsTheFlag_data()
{
    QTest::addColumn<bool>("dismissible");
    QTest::newRow("dismissible") << true;
    QTest::newRow("not dismissible") << false;
}

void TestCustomDialog::dismissalFollowsTheFlag()
{
    QFETCH(bool, dismissible);
    ui::ScopedReducedMotion motion;
    auto window = test::shownWindow({400, 700});
    // The callback's 7 tells a button press apart from a dismissal, which gives an invalid value.
    auto task = CustomDialog::show(window.get(), kLogOut,
                                   {.label = QStringLiteral("Ok"), .callback = DialogAction::returning(7)},
                                   QStringLiteral("Aviso"), {.dismissible = dismissible});
    CustomDialog *dialog = openDialog(window.get());
    QVERIFY(dialog);
    ui::ModalRoute *route = ui::ModalRoute::of(dialog);
    QTRY_VERIFY(route->isVisible());
    QTest::keyClick(route, Qt::Key_Escape);
    // The card leaves a 40 px margin on each side at this width, so x = 5 is well clear of it.
    // Escape and this click are both sent before the check, which therefore covers them together.
    test::clickAt(window.get(), QPoint(5, 5)); // on the barrier, outside the card
    QCOMPARE(route->isClosing(), dismissible);
    if (dismissible) {
        // A dismissal skips the card's reverse animation and yields no result.
        QVERIFY(!ui::EntranceEffect::of(dialog->findChild<QWidget *>())
                || !ui::EntranceEffect::of(dialog->findChild<QWidget *>())->reversing());
        KELVRA_AWAIT(result, std::move(task));
        QVERIFY(!result.value().isValid());
        return;
    }
    // Having ignored both gestures, the dialog must still take a normal press and return its
    // value.
    test::click(window.get(), dialog->primaryButton());
    KELVRA_AWAIT(result, std::move(task));
    QCOMPARE(result.value(), QVariant(7));
}

// Full motion, stepped by hand. The clock starts at 1000 and the entrance is over by 1400, where
// the button is pressed. At 1550 the card is still reversing, by 1750 the route has finished, and
// four more steps to 2150 carry the fade.
void TestCustomDialog::closesAfterTheReverseAnimation()
{
    // Every frame is painted: the route fades the dialog while the card still carries its
    // own entrance effect, and a nested effect must not open a second painter.
    test::failOnPaintWarnings();
    ManualClock clock;
    auto window = test::shownWindow({400, 700});
    const auto advance = [&](qint64 ms) {
        clock.advance(ms);
        // repaint() paints at once, whereas update() would only queue a paint and could merge
        // several steps into one.
        window->repaint();
    };
    auto task = CustomDialog::show(window.get(), kLogOut, {.label = QStringLiteral("Entendi")},
                                   QStringLiteral("Tudo certo"));
    CustomDialog *dialog = openDialog(window.get());
    QVERIFY(dialog);
    ui::ModalRoute *route = ui::ModalRoute::of(dialog);
    advance(100);
    advance(300); // the entrance is over
    // Attached before the click so that no emission can be missed.
    QSignalSpy finished(route, &ui::ModalRoute::finished);
    test::click(window.get(), dialog->primaryButton());
    advance(150);
    QVERIFY(finished.isEmpty()); // still playing backwards
    advance(200);
    QCOMPARE(finished.size(), 1);
    // The signal's first argument carries the result; the button has no callback, so it is
    // invalid.
    QVERIFY(!finished.first().first().isValid());
    for (int i = 0; i < 4; ++i)
        advance(100); // the route's own fade, frame by frame
    KELVRA_AWAIT(result, std::move(task));
    QVERIFY(!result.value().isValid());
}

void TestCustomDialog::failingActionLeavesItOpen()
{
    ui::ScopedReducedMotion motion;
    auto window = test::shownWindow({400, 700});
    // Captured by reference, so it is declared before the task and outlives it.
    int calls = 0;
    DialogAction primary{.label = QStringLiteral("Enviar"), .callback = [&calls]() -> QCoro::Task<QVariant> {
                             // The co_return below makes this lambda a coroutine, so the exception
                             // is stored in its task and surfaces where that task is awaited, not
                             // inside the click.
                             if (++calls == 1)
                                 throw std::runtime_error("offline");
                             co_return QStringLiteral("enviado");
                         }};
    auto task = CustomDialog::show(window.get(), kLogOut, primary, QStringLiteral("Enviar respostas?"));
    CustomDialog *dialog = openDialog(window.get());
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->primaryButton()->isVisible());
    test::click(window.get(), dialog->primaryButton());
    // Checked with no wait in between: the action has already run when click() returns.
    QCOMPARE(calls, 1);
    QVERIFY(!ui::ModalRoute::of(dialog)->isClosing());
    // Still usable: a second press runs the action again and closes with its value.
    test::click(window.get(), dialog->primaryButton());
    KELVRA_AWAIT(result, std::move(task));
    QCOMPARE(calls, 2);
    QCOMPARE(result.value(), QVariant(QStringLiteral("enviado")));
}

// The moc include that follows is required because the Q_OBJECT class is defined in a .cpp file.
KELVRA_TEST_CLASS(TestCustomDialog)
#include "tst_custom_dialog.moc"
