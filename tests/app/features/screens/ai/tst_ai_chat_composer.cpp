// The chat's layout rule, its dropdown menu and its composer: the placement rule as a
// table over anchors, sides, alignments, areas and insets; menus opened on a real window
// (result, Escape, a tap outside, handlers that close first, disabled rows); the key rule
// as a table; what a send does to the field; the attach menu at its limits; the strip's
// indices and its remove controls while loading; the field's growth.

#include "features/screens/ai/widgets/ai_chat_icons.h"
#include "features/screens/ai/widgets/ai_dropdown.h"
#include "features/screens/ai/widgets/ai_layout.h"
#include "features/screens/ai/widgets/chat_attachments.h"
#include "features/screens/ai/widgets/chat_input_bar.h"
#include "features/screens/ai/widgets/chat_input_buttons.h"
#include "features/screens/ai/widgets/chat_input_field.h"
#include "platform/async/async.h"
#include "platform/ui/animation.h"
#include "platform/ui/fonts.h"
#include "platform/ui/motion.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/overlay_layer.h"
#include "support/coro_test.h"
#include "support/multi_test.h"
#include "support/test_paths.h"

#include <QBuffer>
#include <QImage>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QScrollBar>
#include <QTest>

using namespace kelvra;

// Lets QTest::addColumn and QFETCH carry these enums as table columns. The macro has to stand at
// global scope, outside any namespace, hence the fully qualified names.
Q_DECLARE_METATYPE(kelvra::AiDropdownSide)
Q_DECLARE_METATYPE(kelvra::AiDropdownAlignment)

namespace {

// Encodes a plain 80 x 40 picture to PNG in memory, so the tests can attach real image data
// without a file on disk. The colours tell the pictures apart in the calling code.
QByteArray pngBytes(QColor color)
{
    QImage image(80, 40, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    // The buffer writes straight into `bytes`, so `bytes` is declared first and outlives it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The id also ends up in the title: "2" gives "OBMEP 2", which the strip test reads back as a
// chip's accessible name. The id is copied, so a caller may pass a pointer into a temporary.
AiQuestionAttachment question(const char *id)
{
    return {QStringLiteral("olympiad"), QString::fromLatin1(id), QStringLiteral("OBMEP %1").arg(id), QStringLiteral("Quanto vale x?")};
}

// Searches the whole widget tree below the window and leaves out routes already on their way out.
// A closing route can still be a child of the window, so counting all of them would report a menu
// that has just been dismissed.
QList<ui::ModalRoute *> openRoutes(QWidget *window)
{
    QList<ui::ModalRoute *> open;
    for (ui::ModalRoute *route : window->findChildren<ui::ModalRoute *>())
        if (!route->isClosing())
            open << route;
    return open;
}

// Delivers a press and its release directly to the widget before returning, so a test can check
// the outcome on the next line. Unlike QTest::keyClick it lets the caller set the auto-repeat flag
// and the event's text; the text is what a text field inserts for a key it handles itself.
void sendKey(QWidget *to, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool repeat = false,
             const QString &text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text, repeat);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text, repeat);
    QApplication::sendEvent(to, &release);
}

// Counts and arguments of every callback the composer makes. The callbacks hold a reference to it,
// so it must outlive the bar: the tests declare the log first and the window after it, and locals
// are destroyed in reverse order.
struct ComposerLog {
    QStringList sent;
    int stops = 0;
    int picks = 0;
    int attaches = 0;
    QList<int> removedImages;
    QList<int> removedQuestions;
};

// Each handler only records its call and changes nothing in the bar. A test therefore sees what
// the bar does on its own, and an attachment reported as removed stays pending until the test
// calls setPending again.
ChatInputBarActions actionsInto(ComposerLog &log)
{
    return {.onSend = [&log](const QString &text) { log.sent << text; },
            .onStop = [&log] { ++log.stops; },
            .onPickImages = [&log] { ++log.picks; },
            .onRemoveImage = [&log](int i) { log.removedImages << i; },
            .onAttachQuestions = [&log] { ++log.attaches; },
            .onRemoveQuestion = [&log](int i) { log.removedQuestions << i; }};
}

// A window with the composer at its foot, inside a layout scope.
struct ComposerWindow {
    QWidget window;
    // Owned by `window` through Qt's parent link, so it is not deleted here.
    ChatInputBar *bar;

    // Shows and activates the window before a test starts, because the focus and key checks need
    // an active window. The scope gets the layout for the requested width, so 390 gives compact
    // and 1440 gives wide.
    ComposerWindow(ComposerLog &log, QSize size, std::optional<QString> initial = std::nullopt)
    {
        window.resize(size);
        new AiLayoutScope(&window, aiLayoutForWidth(size.width()));
        bar = new ChatInputBar(actionsInto(log), 4, std::move(initial), nullptr, &window);
        // A provisional place with 16 px on either side; relayout() below replaces it with the
        // height the bar really wants.
        bar->setGeometry(16, size.height() - 120, size.width() - 32, 100);
        window.show();
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
        relayout();
    }
    // No layout manager sizes the bar, so a test has to call this after a change that alters its
    // height, such as setPending(). The bottom edge stays 16 px above the window's foot: in an 844
    // px window a bar 100 px high starts at 728 and ends at 828. It also takes the full window
    // width less 32, undoing any narrower geometry set before.
    void relayout()
    {
        // A widget without height-for-width answers with a value that is not positive; the size
        // hint is used then.
        const int h = bar->heightForWidth(bar->width()) > 0 ? bar->heightForWidth(bar->width()) : bar->sizeHint().height();
        bar->setGeometry(16, window.height() - 16 - h, window.width() - 32, h);
        // Lets the posted layout and resize events run, so that child geometry is current when the
        // test reads it.
        QApplication::processEvents();
    }
};

} // namespace

// QtTest runs every private slot as a test. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row; initTestCase() runs once before them all and
// cleanup() after each test and each row.
class TestAiChatComposer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void layoutRuleAndScope();
    void everyRoleHasAGlyph();
    void placement_data();
    void placement();
    void maxHeight_data();
    void maxHeight();
    void placementRecomputesOnlyOnItsInputs();
    void menuOpensAtTheRuleAndClosesWithAValue();
    void menuClosesWithNoneOnEscapeOutsideOrWithoutAnchor();
    void itemStates();
    void disabledRowShowsGreyAndIgnoresTaps();
    void keyRule_data();
    void keyRule();
    void submitTrimsClearsAndRefocuses();
    void loadingTurnsTheBarIntoAStopButton();
    void initialTextHasItsCaretAtTheEnd();
    void attachMenuAtItsLimits_data();
    void attachMenuAtItsLimits();
    void attachMenuClosesBeforeItActs();
    void stripIndicesAndRemoval();
    void stripWrapsWideAndScrollsCompact();
    void fieldGrowsUpTo160();
};

void TestAiChatComposer::initTestCase()
{
    // Must come before any test that looks up a glyph or measures text. If the fonts can't be
    // loaded, the failure here stops the whole class instead of showing up as odd sizes later.
    QVERIFY(ui::loadKitFonts(test::buildDataPath(u"fonts")));
    // Sets the motion switch explicitly, so these tests don't depend on the value it had when they
    // were started.
    ui::Motion::setReduced(false);
}

// Animations are driven by one shared instance. Ending them here keeps a menu that is still fading
// out in one test from running on into the next.
void TestAiChatComposer::cleanup()
{
    ui::AnimationDriver::instance().finishAll();
}

void TestAiChatComposer::layoutRuleAndScope()
{
    // The limit itself belongs to the wide side: 900 is wide, 899 is compact.
    QCOMPARE(aiLayoutForWidth(900), AiLayout::wide);
    QCOMPARE(aiLayoutForWidth(899), AiLayout::compact);
    QVERIFY(isWide(AiLayout::wide));
    QVERIFY(!isWide(AiLayout::compact));

    // Outside any scope: the window's width decides.
    QWidget window;
    auto *child = new QWidget(&window);
    window.resize(900, 600);
    QCOMPARE(AiLayoutScope::of(child), AiLayout::wide);
    window.resize(899, 600);
    QCOMPARE(AiLayoutScope::of(child), AiLayout::compact);

    // A scope wins over the width, and tells its dependents only of a real change.
    auto *scope = new AiLayoutScope(&window, AiLayout::wide);
    QCOMPARE(AiLayoutScope::of(child), AiLayout::wide);
    QList<AiLayout> heard;
    // The listener is registered through a descendant, not on the scope object. It comes after the
    // scope was made, so the scope's first value is not among the notices.
    AiLayoutScope::listen(child, [&heard](AiLayout l) { heard << l; });
    // Four calls, two notices: wide on wide is silent, compact is heard, compact again is silent,
    // wide is heard.
    scope->setLayout(AiLayout::wide);
    scope->setLayout(AiLayout::compact);
    scope->setLayout(AiLayout::compact);
    scope->setLayout(AiLayout::wide);
    QCOMPARE(heard, (QList<AiLayout>{AiLayout::compact, AiLayout::wide}));
    // The nearest scope holds: an inner one hides the outer.
    auto *inner = new QWidget(&window);
    auto *leaf = new QWidget(inner);
    // The scope is attached to `inner`, so it covers `leaf`. `child` is a sibling of `inner` and
    // keeps the answer of the window's scope.
    new AiLayoutScope(inner, AiLayout::compact);
    QCOMPARE(AiLayoutScope::of(leaf), AiLayout::compact);
    QCOMPARE(AiLayoutScope::of(child), AiLayout::wide);
}

void TestAiChatComposer::everyRoleHasAGlyph()
{
    // Collects the names to prove them unique: two entries with the same name would collapse into
    // one and leave the set smaller than the table.
    QSet<QString> names;
    for (const auto &[name, ref] : ai_icon::kAll) {
        // Looks the glyph up in the fonts loaded by initTestCase(). The icon's name is the failure
        // message, so a missing one can be found at once.
        QVERIFY2(ui::IconGlyph::of(ref, 24, Qt::white).exists(), name);
        names.insert(QString::fromLatin1(name));
    }
    QCOMPARE(names.size(), int(ai_icon::kAll.size()));
}

// The expected points follow from two distances: 8 px between anchor and menu, and 12 px kept free
// at the edges of the area. The lowest allowed bottom is the area height less keyboard, bottom
// safe inset and 12; the highest allowed top is the top safe inset plus 12. On the 390 x 844 area
// without insets that is 832 and 12.
void TestAiChatComposer::placement_data()
{
    QTest::addColumn<QRectF>("anchor");
    QTest::addColumn<AiDropdownSide>("side");
    QTest::addColumn<double>("width");
    QTest::addColumn<AiDropdownAlignment>("alignment");
    QTest::addColumn<QSizeF>("area");
    QTest::addColumn<QSizeF>("menu");
    QTest::addColumn<QMarginsF>("insets"); // left: keyboard, top: top safe, bottom: bottom safe
    QTest::addColumn<QPointF>("expected");

    const auto below = AiDropdownSide::below;
    const auto above = AiDropdownSide::above;
    const auto left = AiDropdownAlignment::centerLeft;
    const auto right = AiDropdownAlignment::centerRight;
    const auto centre = AiDropdownAlignment::center;
    const QSizeF phone(390, 844);
    const QMarginsF none;
    // The anchor ends at 140, so the menu starts at 148 and ends at 298, well above 832.
    QTest::newRow("below fits") << QRectF(40, 100, 120, 40) << below << 200.0 << left << phone << QSizeF(200, 150) << none
                                << QPointF(40, 148);
    // Below, the menu would run from 828 to 978, past 832. Above it starts at 780 - 8 - 150 = 622,
    // which fits.
    QTest::newRow("below flips above at the foot") << QRectF(40, 780, 120, 40) << below << 200.0 << left << phone
                                                  << QSizeF(200, 150) << none << QPointF(40, 780 - 8 - 150);
    QTest::newRow("above fits") << QRectF(40, 700, 300, 60) << above << 268.0 << left << phone << QSizeF(268, 130) << none
                                << QPointF(40, 700 - 8 - 130);
    // Above, the top would be 30 - 8 - 130 = -108, over the limit of 12. Below it starts at 30 +
    // 40 + 8 = 78.
    QTest::newRow("above falls back below") << QRectF(40, 30, 300, 40) << above << 268.0 << left << phone << QSizeF(268, 130)
                                            << none << QPointF(40, 78);
    // Above would start at 300 - 8 - 400 = -108 and below would end at 348 + 400 = 748, past 588.
    // With no room on either side the requested side is kept, and the top is held at 20 + 12 = 32,
    // even though the menu then covers the anchor.
    QTest::newRow("above, neither fits: stays above at minTop")
        << QRectF(40, 300, 300, 40) << above << 268.0 << left << QSizeF(390, 600) << QSizeF(268, 400) << QMarginsF(0, 20, 0, 0)
        << QPointF(40, 32);
    // The same lack of room with the other side requested: the menu ends at 600 - 12 = 588 and so
    // starts at 188.
    QTest::newRow("below, neither fits: pulled up to maxBottom")
        << QRectF(40, 300, 300, 40) << below << 268.0 << left << QSizeF(390, 600) << QSizeF(268, 400) << none
        << QPointF(40, 600 - 12 - 400);
    // Pulling the bottom up to 588 would put the top at -112. The top limit is applied last and
    // wins, so the menu starts at 32 and overflows at the foot.
    QTest::newRow("below, taller than the area: never above minTop")
        << QRectF(40, 300, 300, 40) << below << 268.0 << left << QSizeF(390, 600) << QSizeF(268, 700) << QMarginsF(0, 20, 0, 0)
        << QPointF(40, 32);
    // Right edges aligned would give 50 - 200 = -150, so the left margin takes over.
    QTest::newRow("centre-right near the left edge clamps to 12")
        << QRectF(10, 100, 40, 40) << below << 200.0 << right << phone << QSizeF(200, 100) << none << QPointF(12, 148);
    // The anchor's right edge is 200 + 150 = 350; less the menu's 200 that leaves 150.
    QTest::newRow("centre-right aligns right edges") << QRectF(200, 100, 150, 40) << below << 200.0 << right << phone
                                                    << QSizeF(200, 100) << none << QPointF(150, 148);
    // The anchor's middle is 150, and half the menu's width is 100.
    QTest::newRow("centre") << QRectF(100, 100, 100, 40) << below << 200.0 << centre << phone << QSizeF(200, 100) << none
                            << QPointF(50, 148);
    // The right-hand limit would be 280 - 268 - 12 = 0, which is less than the left margin of 12.
    // The two limits contradict each other here, and the left one has to win.
    QTest::newRow("window narrower than width + 24 starts at 12")
        << QRectF(100, 100, 100, 40) << below << 268.0 << left << QSizeF(280, 600) << QSizeF(268, 100) << none
        << QPointF(12, 148);
    // The anchor's left edge at 300 would push the menu to 568; the furthest left edge allowed is
    // 110.
    QTest::newRow("right edge clamp") << QRectF(300, 100, 80, 40) << below << 268.0 << left << phone << QSizeF(268, 100) << none
                                      << QPointF(390 - 268 - 12, 148);
    // The keyboard brings the lowest bottom down to 844 - 300 - 12 = 532. The menu would end at
    // 548 + 150 = 698, so it goes above, to 342.
    QTest::newRow("keyboard lowers maxBottom: flips above")
        << QRectF(40, 500, 120, 40) << below << 200.0 << left << phone << QSizeF(200, 150) << QMarginsF(300, 0, 0, 0)
        << QPointF(40, 500 - 8 - 150);
    // This row and the next differ only in the inset. The menu would end at 698 + 120 = 818: too
    // low for 844 - 40 - 12 = 792, but within the 832 that holds without the inset.
    QTest::newRow("safe bottom lowers maxBottom: flips above")
        << QRectF(40, 650, 120, 40) << below << 200.0 << left << phone << QSizeF(200, 120) << QMarginsF(0, 0, 0, 40)
        << QPointF(40, 650 - 8 - 120);
    QTest::newRow("without the safe bottom it fits below")
        << QRectF(40, 650, 120, 40) << below << 200.0 << left << phone << QSizeF(200, 120) << none << QPointF(40, 698);
}

void TestAiChatComposer::placement()
{
    QFETCH(QRectF, anchor);
    QFETCH(AiDropdownSide, side);
    QFETCH(double, width);
    QFETCH(AiDropdownAlignment, alignment);
    QFETCH(QSizeF, area);
    QFETCH(QSizeF, menu);
    QFETCH(QMarginsF, insets);
    QFETCH(QPointF, expected);
    // Unpacks the margins again: left is the keyboard, top and bottom are the safe insets. The
    // right margin is not used.
    const AiDropdownLayout layout{.anchor = anchor,
                                  .side = side,
                                  .width = width,
                                  .alignment = alignment,
                                  .keyboardInset = insets.left(),
                                  .topSafeInset = insets.top(),
                                  .bottomSafeInset = insets.bottom()};
    QCOMPARE(layout.position(area, menu), expected);
}

// The height limit is the room on the requested side, raised to at least 120 and then capped at
// the area's height. It does not look at the other side, so a menu may be limited for one side and
// still be flipped by position().
void TestAiChatComposer::maxHeight_data()
{
    QTest::addColumn<QRectF>("anchor");
    QTest::addColumn<AiDropdownSide>("side");
    QTest::addColumn<double>("areaHeight");
    QTest::addColumn<QMarginsF>("insets");
    QTest::addColumn<double>("expected");
    const QMarginsF none;
    // From the anchor's top at 500, less the gap of 8 and the top limit of 20 + 12, leaves 460.
    QTest::newRow("room above") << QRectF(0, 500, 10, 40) << AiDropdownSide::above << 844.0 << QMarginsF(0, 20, 0, 0)
                                << 500.0 - 8 - 32;
    QTest::newRow("room below") << QRectF(0, 100, 10, 40) << AiDropdownSide::below << 844.0 << none << 844.0 - 12 - 140 - 8;
    QTest::newRow("keyboard lowers the room below")
        << QRectF(0, 100, 10, 40) << AiDropdownSide::below << 844.0 << QMarginsF(300, 0, 0, 0) << 844.0 - 300 - 12 - 140 - 8;
    // position() counts the bottom safe inset, maxHeight() does not: the result is the same 684 as
    // in the row without insets.
    QTest::newRow("safe bottom does not") << QRectF(0, 100, 10, 40) << AiDropdownSide::below << 844.0 << QMarginsF(0, 0, 0, 40)
                                          << 844.0 - 12 - 140 - 8;
    // The room is 844 - 12 - 830 - 8 = -6, so the minimum applies.
    QTest::newRow("raised to 120") << QRectF(0, 800, 10, 30) << AiDropdownSide::below << 844.0 << none << 120.0;
    // The room above is negative, the minimum raises it to 120, and the area of 100 then cuts it
    // back. The order of those two steps matters.
    QTest::newRow("area under 120") << QRectF(0, 10, 10, 30) << AiDropdownSide::above << 100.0 << none << 100.0;
}

void TestAiChatComposer::maxHeight()
{
    QFETCH(QRectF, anchor);
    QFETCH(AiDropdownSide, side);
    QFETCH(double, areaHeight);
    QFETCH(QMarginsF, insets);
    QFETCH(double, expected);
    // Width and alignment keep their defaults, as the height limit is tested without them.
    const AiDropdownLayout layout{.anchor = anchor,
                                  .side = side,
                                  .keyboardInset = insets.left(),
                                  .topSafeInset = insets.top(),
                                  .bottomSafeInset = insets.bottom()};
    QCOMPARE(layout.maxHeight(areaHeight), expected);
}

// Checks which fields make a live menu move. Anchor, side, width and keyboard do; a change of
// alignment or safe insets alone does not, although position() uses them.
void TestAiChatComposer::placementRecomputesOnlyOnItsInputs()
{
    const AiDropdownLayout base{.anchor = QRectF(10, 10, 50, 20)};
    struct Case {
        const char *name;
        AiDropdownLayout next;
        bool relayout;
    };
    AiDropdownLayout moved = base;
    moved.anchor.translate(1, 0);
    AiDropdownLayout flipped = base;
    flipped.side = AiDropdownSide::above;
    AiDropdownLayout wider = base;
    wider.width = 300;
    AiDropdownLayout keyboard = base;
    keyboard.keyboardInset = 200;
    AiDropdownLayout aligned = base;
    aligned.alignment = AiDropdownAlignment::centerRight;
    AiDropdownLayout safe = base;
    // Both safe insets change in the same case, so it fails if either of them triggers a new
    // layout.
    safe.topSafeInset = 20;
    safe.bottomSafeInset = 30;
    const Case cases[] = {{"same", base, false},         {"anchor", moved, true},     {"side", flipped, true},
                          {"width", wider, true},        {"keyboard", keyboard, true}, {"alignment", aligned, false},
                          {"safe insets", safe, false}};
    for (const Case &c : cases)
        QVERIFY2(base.shouldRelayout(c.next) == c.relayout, c.name);
}

void TestAiChatComposer::menuOpensAtTheRuleAndClosesWithAValue()
{
    QWidget window;
    window.resize(390, 844);
    auto *anchor = new QWidget(&window);
    anchor->setGeometry(40, 780, 120, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    std::optional<QString> result;
    bool done = false;
    QStringList order;
    // The captures live in the lambda object, not in the coroutine's frame, so `run` has to be a
    // named local that exists until the coroutine is done. The same goes for `result`, `done` and
    // `order`, which it reaches by reference.
    auto run = [&]() -> QCoro::Task<> {
        const AiDropdown::Builder builder = [&order](AiDropdownMenu &menu) {
                // Pops first and looks at the route afterwards, so the recorded word tells whether
                // pop() marks the route as closing at once or only later.
                menu.addItem({.label = QStringLiteral("Renomear"), .icon = ai_icon::Pencil, .onTap = [&order, m = &menu] {
                                  m->pop(QStringLiteral("rename"));
                                  order << (ui::ModalRoute::of(m)->isClosing() ? QStringLiteral("closing") : QStringLiteral("open"));
                              }});
                menu.addDivider();
                // This row has no handler; it is there to be counted below.
                menu.addItem({.label = QStringLiteral("Excluir"), .icon = ai_icon::Trash});
        };
        const AiDropdownOptions options{.width = 200};
        result = co_await AiDropdown::showFor<QString>(anchor, builder, AiDropdownSide::below, options);
        done = true;
    };
    // Runs up to the first suspension and returns. The menu is then waited for with QTRY, which
    // turns the event loop.
    fireAndForget(run());
    QTRY_COMPARE(openRoutes(&window).size(), 1);
    auto *route = qobject_cast<AiDropdownRoute *>(openRoutes(&window).first());
    QVERIFY(route);
    QCOMPARE(route->accessibleDescription(), QStringLiteral("Fechar menu"));
    // No room below the anchor at the foot: above it, 8 px over its top, still scaling
    // from the top centre that was asked for.
    const QRect card = route->cardGeometry();
    QCOMPARE(card.width(), 200);
    QCOMPARE(card.left(), 40);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1 to get the real edge:
    // 772.
    QCOMPARE(card.bottom() + 1, 780 - 8);
    QVERIFY(route->scaleOrigin().y() < 0.5);
    QCOMPARE(route->content()->findChildren<AiDropdownItem *>().size(), 2);

    // findChildren() lists siblings in the order they were created, so the first item is the one
    // added first.
    AiDropdownItem *rename = route->content()->findChildren<AiDropdownItem *>().first();
    QTest::mouseClick(rename, Qt::LeftButton);
    QTRY_VERIFY(done);
    QCOMPARE(result, std::optional<QString>(QStringLiteral("rename")));
    QCOMPARE(order, QStringList{QStringLiteral("closing")});
}

void TestAiChatComposer::menuClosesWithNoneOnEscapeOutsideOrWithoutAnchor()
{
    QWidget window;
    window.resize(1440, 900);
    auto *anchor = new QWidget(&window);
    anchor->setGeometry(600, 400, 100, 30);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The row's value is never returned here: none of the three ways out taps it, so a valid
    // result would mean that the wrong path closed the menu.
    const AiDropdown::Builder build = [](AiDropdownMenu &menu) {
        menu.addItem({.label = QStringLiteral("Um"), .onTap = [m = &menu] { m->pop(1); }});
    };

    enum class How { escape, outside, emptyPop };
    for (How how : {How::escape, How::outside, How::emptyPop}) {
        bool done = false;
        // Starts with a valid value, so that an invalid one afterwards can only have come from the
        // awaited call.
        QVariant result = QStringLiteral("unset");
        auto run = [&]() -> QCoro::Task<> {
            result = co_await AiDropdown::show(anchor, build, AiDropdownSide::below);
            done = true;
        };
        fireAndForget(run());
        QTRY_COMPARE(openRoutes(&window).size(), 1);
        ui::ModalRoute *route = openRoutes(&window).first();
        // The focus may arrive after the route has appeared; waiting for it makes the Escape case
        // depend on the menu alone.
        QTRY_VERIFY(route->hasFocus());
        // The outside click lands at (20, 20), far from the menu, which opens by the anchor at
        // (600, 400). The last way calls pop() without a value.
        if (how == How::escape)
            QTest::keyClick(route, Qt::Key_Escape);
        else if (how == How::outside)
            QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(20, 20));
        else
            route->content()->findChild<AiDropdownMenu *>()->pop();
        QTRY_VERIFY(done);
        QVERIFY(!result.isValid());
        // Ends the closing animation now instead of waiting for it, so each round starts from a
        // window without a menu.
        ui::AnimationDriver::instance().finishAll();
        QTRY_VERIFY(openRoutes(&window).isEmpty());
    }

    // No menu at all: no anchor, a hidden one, or one without size.
    auto *sizeless = new QWidget(&window);
    sizeless->setGeometry(10, 10, 0, 0);
    auto *hidden = new QWidget(&window);
    hidden->setGeometry(10, 10, 50, 50);
    hidden->hide();
    // The null pointer is cast because a braced list in a range-for needs elements of a single
    // type.
    for (QWidget *a : {static_cast<QWidget *>(nullptr), sizeless, hidden}) {
        bool built = false;
        // Shows that the builder is not even called when there is nothing to anchor to.
        const AiDropdown::Builder builder = [&built](AiDropdownMenu &) { built = true; };
        auto r = test::startTask(AiDropdown::show(a, builder, AiDropdownSide::above));
        QVERIFY(r.finished()); // at once, without turning the event loop
        QVERIFY(!r.value().isValid());
        QVERIFY(!built);
        QVERIFY(openRoutes(&window).isEmpty());
    }
}

// lookFor() works the look out from three flags, so no widget or real hover is needed. The table
// pins three rules: the background is highlighted when selected, or when hovered and enabled;
// disabling greys icon and label whatever else holds; the weight follows the selection alone.
void TestAiChatComposer::itemStates()
{
    const QColor highlight = ui::color::Accent.withAlpha(0.14);
    const QColor clear = Qt::transparent;
    struct Case {
        const char *name;
        bool selected, enabled, hovered;
        QColor background, icon, label;
        bool semiBold;
    };
    const Case cases[] = {
        {"selected", true, true, false, highlight, ui::color::AccentLight, ui::color::TextPrimary, true},
        {"selected hovered", true, true, true, highlight, ui::color::AccentLight, ui::color::TextPrimary, true},
        {"hovered", false, true, true, highlight, ui::color::TextBody, ui::color::TextPrimary, false},
        {"idle", false, true, false, clear, ui::color::TextBody, ui::color::TextPrimary, false},
        {"disabled", false, false, false, clear, ui::color::TextMuted, ui::color::TextMuted, false},
        {"disabled hovered", false, false, true, clear, ui::color::TextMuted, ui::color::TextMuted, false},
        {"disabled selected", true, false, false, highlight, ui::color::TextMuted, ui::color::TextMuted, true},
    };
    for (const Case &c : cases) {
        const AiDropdownItem::Look look = AiDropdownItem::lookFor(c.selected, c.enabled, c.hovered);
        QVERIFY2(look.background == c.background, c.name);
        QVERIFY2(look.icon == c.icon, c.name);
        QVERIFY2(look.label == c.label, c.name);
        QVERIFY2(look.semiBold == c.semiBold, c.name);
    }
}

void TestAiChatComposer::disabledRowShowsGreyAndIgnoresTaps()
{
    QWidget window;
    window.resize(390, 844);
    new AiLayoutScope(&window, AiLayout::compact);
    int taps = 0;
    // The subtitle gives the reason the row is unusable. It is also expected as the accessible
    // description, so a screen reader gets the same reason.
    auto *row = new AiDropdownItem({.label = QStringLiteral("Anexar imagem"),
                                    .subtitle = QStringLiteral("Você já anexou 4 imagens."),
                                    .icon = ai_icon::Image,
                                    .enabled = false,
                                    .onTap = [&taps] { ++taps; }},
                                   &window);
    auto *live = new AiDropdownItem({.label = QStringLiteral("Anexar questão"), .subtitle = QString(), .onTap = [&taps] { ++taps; }},
                                    &window);
    // The height depends on the width because text may wrap, so it is asked for at the width that
    // is set.
    row->setGeometry(0, 0, 268, row->heightForWidth(268));
    live->setGeometry(0, 100, 268, live->heightForWidth(268));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(row->showsSubtitle());
    QVERIFY(!live->showsSubtitle()); // an empty subtitle is no second line
    QVERIFY(!row->isEnabled());
    QCOMPARE(row->accessibleDescription(), QStringLiteral("Você já anexou 4 imagens."));
    QTest::mouseClick(row, Qt::LeftButton);
    QCOMPARE(taps, 0);
    QTest::mouseClick(live, Qt::LeftButton);
    QCOMPARE(taps, 1);
    // 14 px above and below on the compact layout, 10 on the wide one.
    const int compact = live->heightForWidth(268);
    // A scope on the row itself is nearer than the window's, so it takes over. The padding drops
    // from 2 x 14 to 2 x 10, which is the 8 px difference.
    new AiLayoutScope(live, AiLayout::wide);
    QCOMPARE(live->heightForWidth(268), compact - 8);
}

// Type, key and modifiers travel as plain ints, so no further metatypes are needed; keyRule()
// casts them back.
void TestAiChatComposer::keyRule_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<bool>("submits");
    QTest::newRow("main enter") << int(QEvent::KeyPress) << int(Qt::Key_Return) << 0 << false << true;
    // Shift is the modifier that turns a send into a line break; Ctrl makes no difference.
    QTest::newRow("main enter with ctrl") << int(QEvent::KeyPress) << int(Qt::Key_Return) << int(Qt::ControlModifier) << false
                                          << true;
    QTest::newRow("shift enter") << int(QEvent::KeyPress) << int(Qt::Key_Return) << int(Qt::ShiftModifier) << false << false;
    // The keypad's key is recognised both by its own key code and by the keypad modifier on
    // Return; the next row covers the second form.
    QTest::newRow("keypad enter") << int(QEvent::KeyPress) << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false << false;
    QTest::newRow("return from the keypad") << int(QEvent::KeyPress) << int(Qt::Key_Return) << int(Qt::KeypadModifier) << false
                                            << false;
    // Holding the key down must not send again and again.
    QTest::newRow("repeat") << int(QEvent::KeyPress) << int(Qt::Key_Return) << 0 << true << false;
    QTest::newRow("key up") << int(QEvent::KeyRelease) << int(Qt::Key_Return) << 0 << false << false;
    QTest::newRow("a letter") << int(QEvent::KeyPress) << int(Qt::Key_A) << 0 << false << false;
}

void TestAiChatComposer::keyRule()
{
    QFETCH(int, type);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, repeat);
    QFETCH(bool, submits);
    // The event is built by hand and passed to the rule directly, so no field, focus or window
    // takes part.
    const QKeyEvent event(QEvent::Type(type), key, Qt::KeyboardModifiers(modifiers), QString(), repeat);
    QCOMPARE(chatKeyAction(event) == ChatKeyAction::submit, submits);
}

void TestAiChatComposer::submitTrimsClearsAndRefocuses()
{
    ComposerLog log;
    ComposerWindow w(log, {390, 844});
    ChatInputField *field = w.bar->field();
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    QVERIFY(!w.bar->sendStopButton()->isActive());

    // Blank text: Enter is consumed, nothing is sent, no line break is added.
    field->setPlainText(QStringLiteral("   \n  "));
    // hasText() ignores white space, and the send button's state follows it.
    QVERIFY(!w.bar->hasText());
    QVERIFY(!w.bar->sendStopButton()->isActive());
    sendKey(field, Qt::Key_Return);
    QCOMPARE(field->text(), QStringLiteral("   \n  "));
    QVERIFY(log.sent.isEmpty());

    // Shift+Enter inside a text breaks the line and sends nothing.
    field->setPlainText(QStringLiteral("ab"));
    // textCursor() returns a copy; moving it has no effect until it is set back on the field.
    // Position 1 lies between "a" and "b".
    QTextCursor c = field->textCursor();
    c.setPosition(1);
    field->setTextCursor(c);
    // The event carries "\r" as a real key press does, so the field has the text it may need for
    // its own handling.
    sendKey(field, Qt::Key_Return, Qt::ShiftModifier, false, QStringLiteral("\r"));
    QCOMPARE(field->text(), QStringLiteral("a\nb"));
    QVERIFY(log.sent.isEmpty());

    // The keypad's Enter is the field's own: a line break.
    field->setPlainText(QStringLiteral("x"));
    field->moveCursor(QTextCursor::End);
    sendKey(field, Qt::Key_Enter, Qt::KeypadModifier, false, QStringLiteral("\r"));
    QCOMPARE(field->text(), QStringLiteral("x\n"));
    QVERIFY(log.sent.isEmpty());

    // Spaces and line breaks around a word: that word alone, the field emptied and focused.
    field->setPlainText(QStringLiteral("  \n derivada \n "));
    QVERIFY(w.bar->sendStopButton()->isActive());
    sendKey(field, Qt::Key_Return);
    QCOMPARE(log.sent, QStringList{QStringLiteral("derivada")});
    QVERIFY(field->text().isEmpty());
    QVERIFY(field->hasFocus());
    QVERIFY(!w.bar->sendStopButton()->isActive());

    // Inner line breaks are kept; the send button sends the same way.
    field->setPlainText(QStringLiteral("linha 1\nlinha 2 "));
    // Goes through the button instead of the key. The trailing space is cut, and the focus is back
    // in the field afterwards, ready for the next message.
    QTest::mouseClick(w.bar->sendStopButton(), Qt::LeftButton);
    QCOMPARE(log.sent.last(), QStringLiteral("linha 1\nlinha 2"));
    QVERIFY(field->hasFocus());

    // Attachments alone are not sent.
    w.bar->setPending({pngBytes(Qt::red)}, {});
    QVERIFY(!w.bar->sendStopButton()->isActive());
    sendKey(field, Qt::Key_Return);
    // Still the two messages from before: the word and the two lines. The field was emptied by the
    // last send, so only the picture is pending here.
    QCOMPARE(log.sent.size(), 2);
}

void TestAiChatComposer::loadingTurnsTheBarIntoAStopButton()
{
    ComposerLog log;
    ComposerWindow w(log, {390, 844});
    w.bar->setPending({pngBytes(Qt::red)}, {question("7")});
    w.relayout();
    // One dot for the picture and one for the question.
    QCOMPARE(w.bar->strip()->findChildren<AttachmentRemoveDot *>().size(), 2);
    QVERIFY(w.bar->plusButton()->isHighlighted());

    w.bar->setLoading(true);
    QVERIFY(!w.bar->field()->isEnabled());
    QCOMPARE(w.bar->field()->placeholderText(), QStringLiteral("Aguarde a resposta..."));
    QVERIFY(w.bar->plusButton()->isDimmed());
    // findChildren() returns hidden widgets too, so an empty list means the dots have left the
    // strip's tree and are not merely invisible.
    QVERIFY(w.bar->strip()->findChildren<AttachmentRemoveDot *>().isEmpty());
    ChatSendStopButton *button = w.bar->sendStopButton();
    QVERIFY(button->isActive());
    QVERIFY(button->showsStop());
    QCOMPARE(button->accessibleName(), QStringLiteral("Parar resposta"));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(log.stops, 1);
    QVERIFY(log.sent.isEmpty());
    // Enter sends nothing while a reply is produced, whatever the field holds.
    w.bar->field()->setPlainText(QStringLiteral("outra"));
    sendKey(w.bar->field(), Qt::Key_Return);
    QVERIFY(log.sent.isEmpty());
    // The plus button is inert: no menu.
    QTest::mouseClick(w.bar->plusButton(), Qt::LeftButton);
    // Gives a menu the chance to open, so the empty list is not just a matter of looking too
    // early.
    QApplication::processEvents();
    QVERIFY(openRoutes(&w.window).isEmpty());

    w.bar->setLoading(false);
    QCOMPARE(w.bar->field()->placeholderText(), QStringLiteral("Pergunte algo..."));
    QCOMPARE(button->accessibleName(), QStringLiteral("Enviar mensagem"));
    // The attachments outlived the loading phase, and their remove controls come back without
    // another setPending().
    QCOMPARE(w.bar->strip()->findChildren<AttachmentRemoveDot *>().size(), 2);
}

void TestAiChatComposer::initialTextHasItsCaretAtTheEnd()
{
    ComposerLog log;
    ComposerWindow w(log, {1440, 900}, QStringLiteral("Me explica a questão"));
    QCOMPARE(w.bar->field()->text(), QStringLiteral("Me explica a questão"));
    // Cursor positions and QString sizes both count UTF-16 units, so the accented letter doesn't
    // upset the comparison.
    QCOMPARE(w.bar->field()->textCursor().position(), QStringLiteral("Me explica a questão").size());
    QVERIFY(!w.bar->field()->textCursor().hasSelection());
    QVERIFY(w.bar->hasText());
    QVERIFY(w.bar->sendStopButton()->isActive());
    QVERIFY(log.sent.isEmpty());
    QCOMPARE(w.bar->sendStopButton()->width(), 40); // wide
    // A second window beside the first, with its own scope: the compact layout uses 44 px buttons
    // where the wide one uses 40.
    ComposerWindow phone(log, {390, 844});
    QCOMPARE(phone.bar->sendStopButton()->width(), 44);
    QCOMPARE(phone.bar->plusButton()->width(), 44);
}

// The rows sit on both sides of each limit: 3 pictures or 2 questions still leave the row usable,
// 4 or 3 disable it and replace its subtitle with the reason. The two limits are independent.
void TestAiChatComposer::attachMenuAtItsLimits_data()
{
    QTest::addColumn<int>("images");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QString>("imageSubtitle");
    QTest::addColumn<bool>("imageEnabled");
    QTest::addColumn<QString>("questionSubtitle");
    QTest::addColumn<bool>("questionEnabled");
    const QString photo = QStringLiteral("Foto de uma questão ou do seu caderno");
    const QString bank = QStringLiteral("Escolha no banco de questões");
    QTest::newRow("nothing") << 0 << 0 << photo << true << bank << true;
    QTest::newRow("3 images, 2 questions") << 3 << 2 << photo << true << bank << true;
    QTest::newRow("4 images") << 4 << 1 << QStringLiteral("Você já anexou 4 imagens.") << false << bank << true;
    QTest::newRow("3 questions") << 0 << 3 << photo << true << QStringLiteral("Você já anexou 3 questões.") << false;
    QTest::newRow("both full") << 4 << 3 << QStringLiteral("Você já anexou 4 imagens.") << false
                               << QStringLiteral("Você já anexou 3 questões.") << false;
}

void TestAiChatComposer::attachMenuAtItsLimits()
{
    QFETCH(int, images);
    QFETCH(int, questions);
    QFETCH(QString, imageSubtitle);
    QFETCH(bool, imageEnabled);
    QFETCH(QString, questionSubtitle);
    QFETCH(bool, questionEnabled);
    ComposerLog log;
    ComposerWindow w(log, {390, 844});
    QList<QByteArray> pictures;
    for (int i = 0; i < images; ++i)
        pictures << pngBytes(Qt::blue);
    QList<AiQuestionAttachment> attached;
    // The temporary byte array lives until the end of the statement, and question() copies the id
    // before that.
    for (int i = 0; i < questions; ++i)
        attached << question(QByteArray::number(i).constData());
    w.bar->setPending(pictures, attached);
    // The strip makes the bar taller, so the bar is placed again before its rectangle is compared
    // with the menu's anchor.
    w.relayout();
    QTest::mouseClick(w.bar->plusButton(), Qt::LeftButton);
    QTRY_COMPARE(openRoutes(&w.window).size(), 1);
    auto *route = qobject_cast<AiDropdownRoute *>(openRoutes(&w.window).first());
    QCOMPARE(route->placement().side, AiDropdownSide::above);
    QCOMPARE(route->placement().width, 268.0);
    // Anchored to the whole bar, strip included.
    QCOMPARE(route->placement().anchor.toRect(), QRect(w.bar->mapTo(&w.window, QPoint(0, 0)), w.bar->size()));
    const QList<AiDropdownItem *> items = route->content()->findChildren<AiDropdownItem *>();
    QCOMPARE(items.size(), 2);
    QCOMPARE(route->content()->findChildren<AiDropdownDivider *>().size(), 1);
    QCOMPARE(items[0]->accessibleName(), QStringLiteral("Anexar imagem"));
    QCOMPARE(items[0]->accessibleDescription(), imageSubtitle);
    QCOMPARE(items[0]->isEnabled(), imageEnabled);
    QCOMPARE(items[1]->accessibleName(), QStringLiteral("Anexar questão"));
    QCOMPARE(items[1]->accessibleDescription(), questionSubtitle);
    QCOMPARE(items[1]->isEnabled(), questionEnabled);
    QVERIFY(!items[0]->spec().selected && !items[1]->spec().selected);
    // A disabled row does nothing and leaves the menu open; the first usable one acts.
    for (AiDropdownItem *item : items) {
        if (!item->isEnabled()) {
            QTest::mouseClick(item, Qt::LeftButton);
            QVERIFY(!route->isClosing());
        }
    }
    // Every disabled row was tried above while the menu was still open, since a usable row closes
    // it. With both limits reached, Escape is what closes the menu.
    if (imageEnabled || questionEnabled) {
        QTest::mouseClick(imageEnabled ? items[0] : items[1], Qt::LeftButton);
        // Checked without waiting: the route is marked as closing within the click itself.
        QVERIFY(route->isClosing());
    } else {
        QTest::keyClick(route, Qt::Key_Escape);
    }
    // Pictures come first when both rows are usable. With 4 images and 1 question, for example,
    // picks stays 0 and attaches becomes 1.
    QCOMPARE(log.picks, int(imageEnabled));
    QCOMPARE(log.attaches, int(questionEnabled && !imageEnabled));
}

// Builds a second bar in the same window, because the question handler has to look at the route at
// the moment it is called, which the logging handlers don't do.
void TestAiChatComposer::attachMenuClosesBeforeItActs()
{
    ComposerLog log;
    ComposerWindow w(log, {1440, 900});
    bool closingWhenActing = false;
    QWidget *window = &w.window;
    ChatInputBarActions actions = actionsInto(log);
    auto *bar = new ChatInputBar(
        {.onSend = actions.onSend, .onStop = actions.onStop, .onPickImages = {}, .onRemoveImage = {},
         .onAttachQuestions =
             [&closingWhenActing, window] {
                 // Searches for all routes and not through openRoutes(), which would leave out the
                 // closing one this check is about.
                 const auto routes = window->findChildren<AiDropdownRoute *>();
                 closingWhenActing = !routes.isEmpty() && routes.first()->isClosing();
             },
         .onRemoveQuestion = {}},
        4, std::nullopt, nullptr, window);
    bar->setGeometry(16, 400, 600, bar->sizeHint().height());
    // A child made after its window was shown stays hidden until it is shown itself.
    bar->show();
    QTest::mouseClick(bar->plusButton(), Qt::LeftButton);
    QTRY_COMPARE(openRoutes(window).size(), 1);
    QTest::mouseClick(openRoutes(window).first()->content()->findChildren<AiDropdownItem *>().at(1), Qt::LeftButton);
    // The flag starts as false, so this also fails if the handler was never called.
    QVERIFY(closingWhenActing);
}

void TestAiChatComposer::stripIndicesAndRemoval()
{
    ComposerLog log;
    ComposerWindow w(log, {390, 844});
    w.bar->setPending({pngBytes(Qt::red), pngBytes(Qt::green), pngBytes(Qt::blue)}, {question("1"), question("2")});
    w.relayout();
    ChatAttachmentStrip *strip = w.bar->strip();
    QVERIFY(strip->isVisible());
    QCOMPARE(strip->thumbnails().size(), 3);
    QCOMPARE(strip->chips().size(), 2);
    QCOMPARE(strip->chips().at(1)->accessibleName(), QStringLiteral("OBMEP 2"));
    // Pictures and questions are numbered separately: the first question reports 0 although three
    // pictures stand before it. The bar only reports the index; its lists stay as they are until
    // setPending() is called.
    QTest::mouseClick(strip->thumbnails().at(1)->removeDot(), Qt::LeftButton);
    QTest::mouseClick(strip->chips().at(1)->removeDot(), Qt::LeftButton);
    QTest::mouseClick(strip->chips().at(0)->removeDot(), Qt::LeftButton);
    QCOMPARE(log.removedImages, QList<int>{1});
    QCOMPARE(log.removedQuestions, (QList<int>{1, 0}));
    // The dot's 36 px hit area reaches 6 px beyond the card's top-right corner.
    ChatImageThumbnail *thumb = strip->thumbnails().at(0);
    QCOMPARE(thumb->size(), QSize(62, 62));
    // The dot fills the top-right corner of the 62 px square: its left edge is at 26. The
    // thumbnail includes the 6 px overhang, so the card itself is 56 px.
    QCOMPARE(thumb->removeDot()->geometry(), QRect(62 - 36, 0, 36, 36));
    // The message bubble's chip: no remove control.
    QuestionAttachmentChip bubbleChip(question("9"));
    // Without a remove control there is no overhang to make room for, and the chip is 56 px high.
    QVERIFY(!bubbleChip.removeDot());
    QCOMPARE(bubbleChip.size(), QSize(208, 56));

    // Nothing pending: no strip; the plus button loses its highlight.
    w.bar->setPending({}, {});
    // The strip object stays alive and is only hidden, so the pointer taken earlier is still good.
    QVERIFY(!strip->isVisible());
    QVERIFY(!w.bar->plusButton()->isHighlighted());
}

void TestAiChatComposer::stripWrapsWideAndScrollsCompact()
{
    const QList<QByteArray> four{pngBytes(Qt::red), pngBytes(Qt::green), pngBytes(Qt::blue), pngBytes(Qt::yellow)};
    const QList<AiQuestionAttachment> three{question("1"), question("2"), question("3")};
    ComposerLog log;
    ComposerWindow phone(log, {390, 844});
    phone.bar->setPending(four, three);
    phone.relayout();
    QVERIFY(phone.bar->strip()->scrolls());
    // One row: every item on the same line.
    const auto chips = phone.bar->strip()->chips();
    // Both positions are mapped to the bar, as the chips may lie inside a scrolled container whose
    // own coordinates would not be comparable.
    QCOMPARE(chips.first()->mapTo(phone.bar, QPoint()).y(), chips.last()->mapTo(phone.bar, QPoint()).y());

    ComposerWindow desk(log, {1440, 900});
    desk.bar->setGeometry(16, 500, 560, 100);
    desk.bar->setPending(four, three);
    desk.relayout();
    // relayout() has just stretched the bar to 1408 px. It is narrowed to 560 again, with the
    // height that belongs to that width, so the seven items have to wrap.
    desk.bar->setGeometry(16, 500, 560, desk.bar->heightForWidth(560));
    QApplication::processEvents();
    QVERIFY(!desk.bar->strip()->scrolls());
    const auto wideChips = desk.bar->strip()->chips();
    // The last chip lies on a lower line than the first, which proves a wrap among the chips
    // themselves.
    QVERIFY(wideChips.last()->mapTo(desk.bar, QPoint()).y() > wideChips.first()->mapTo(desk.bar, QPoint()).y());
    // The strip must end clear of the box: if its last pixel row is 91, the box may start at 99 or
    // lower.
    QVERIFY(desk.bar->strip()->geometry().bottom() + 8 < desk.bar->box()->geometry().top() + 1);
}

void TestAiChatComposer::fieldGrowsUpTo160()
{
    ComposerLog log;
    ComposerWindow w(log, {390, 844});
    ChatInputField *field = w.bar->field();
    const int one = field->height();
    QVERIFY(one >= ChatInputField::kMinHeight && one < 60); // one line
    field->setPlainText(QStringLiteral("1\n2\n3"));
    // The field takes its new height from its content. It is read here before relayout() touches
    // the bar, so the growth is the field's own.
    QApplication::processEvents();
    const int three = field->height();
    QVERIFY(three > one);
    QVERIFY(three < ChatInputField::kMaxHeight);
    field->setPlainText(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12"));
    QApplication::processEvents();
    // Twelve lines need more than the maximum, so the height stops there and the rest is reached
    // by scrolling, which the scroll bar's range shows.
    QCOMPARE(field->height(), ChatInputField::kMaxHeight);
    QVERIFY(field->verticalScrollBar()->maximum() > 0);
    // The buttons stay on the bottom line of the box.
    w.relayout();
    // The bar is given its new height first; the button must then line up with the foot of the
    // grown field and not with its middle.
    QCOMPARE(w.bar->sendStopButton()->geometry().bottom(), field->geometry().bottom());
}

KELVRA_TEST_CLASS(TestAiChatComposer)

#include "tst_ai_chat_composer.moc"
