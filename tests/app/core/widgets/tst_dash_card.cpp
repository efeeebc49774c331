// Dashboard cards and status blocks: who takes the pointer, the header, the skeleton's
// blocks and pulse, and the actions of the message blocks.

#include "core/motion/app_motion.h"
#include "core/widgets/dashboard/dash_action_button.h"
#include "core/widgets/dashboard/dash_card.h"
#include "core/widgets/dashboard/dash_card_empty.h"
#include "core/widgets/dashboard/dash_error_state.h"
#include "core/widgets/dashboard/dash_skeleton.h"
#include "core/widgets/dashboard/dash_stale_badge.h"
#include "dashboard_test_support.h"
#include "support/multi_test.h"
#include "support/paint_warnings.h"
#include "widgets_test_support.h"

#include <QMouseEvent>
#include <QTest>
#include <cmath>

using namespace kelvra;

namespace {

// A parent that counts the presses reaching it.
class PressCounter : public QWidget {
public:
    // Qt passes a mouse press that a child ignores on to its parent, so a count above zero means
    // the card let it through.
    int presses = 0;

protected:
    // Does not call the base handler, which would ignore the event; the press stays accepted and
    // stops here.
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

// The widget has no parent yet. The caller must hand it to a card, or nothing will delete it.
QWidget *bodyOf(int height)
{
    auto *body = new QWidget;
    body->setFixedHeight(height);
    return body;
}
} // namespace

// Each test builds its widget straight into a window and sets the geometry by hand, since no
// layout does it. Most switch motion off so that end states can be compared at once; the pulse
// test steps a manual clock instead.
class TestDashCard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadKitFonts(); }
    // Runs before each test function and again before each data row, unlike initTestCase(), which
    // runs once.
    void init() { test::failOnPaintWarnings(); }

    // The two flags are independent: hoverLift alone decides the lift, and the tap callback alone
    // decides the cursor and whether the press is consumed. A card that only lifts still lets the
    // press reach its parent.
    void pointerByFlags_data()
    {
        QTest::addColumn<bool>("hoverLift");
        QTest::addColumn<bool>("withTap");
        QTest::addColumn<bool>("lifts");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<bool>("parentGetsPress");
        QTest::newRow("neither: no pointer input") << false << false << false << int(Qt::ArrowCursor) << true;
        QTest::newRow("hover lift only") << true << false << true << int(Qt::ArrowCursor) << true;
        QTest::newRow("tap only") << false << true << false << int(Qt::PointingHandCursor) << false;
        QTest::newRow("both") << true << true << true << int(Qt::PointingHandCursor) << false;
    }
    // Moves the pointer onto the card, clicks, then moves it away, checking the state after each
    // step. The click lands in exactly one place: in the "both" row taps is 1 and the parent
    // counts 0, and in the "hover lift only" row it is the other way round.
    void pointerByFlags()
    {
        QFETCH(bool, hoverLift);
        QFETCH(bool, withTap);
        QFETCH(bool, lifts);
        QFETCH(int, cursor);
        QFETCH(bool, parentGetsPress);
        test::MotionOff motion;
        // The window itself has to be the counting parent, so it is built here and its exposure
        // awaited by hand.
        auto window = std::make_unique<PressCounter>();
        window->resize(500, 400);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        int taps = 0;
        // onTap stays empty unless the row asks for it, and an empty callback is what makes the
        // card not tappable.
        DashCardOptions options{.hoverLift = hoverLift};
        if (withTap)
            options.onTap = [&taps] { ++taps; };
        auto *card = new DashCard(0xE1E0, QStringLiteral("Foco"), ui::color::Accent, bodyOf(80), options, window.get());
        card->setGeometry(40, 40, 300, card->heightForWidth(300));
        card->show();
        QCOMPARE(int(card->cursor().shape()), cursor);

        test::hoverAt(window.get(), card, QPoint(150, 60));
        QCOMPARE(card->hovered(), lifts);
        QCOMPARE(card->liftProgress(), lifts ? 1.0 : 0.0);
        // The graphics effect exists only while the card is lifted.
        QCOMPARE(card->graphicsEffect() != nullptr, lifts);
        test::clickOn(window.get(), card, QPoint(150, 60));
        QCOMPARE(taps, withTap ? 1 : 0);
        QCOMPARE(window->presses, parentGetsPress ? 1 : 0);
        // The negative offset takes the pointer off the card, which must undo the lift completely.
        test::hoverAt(window.get(), card, QPoint(-30, -30));
        QVERIFY(!card->hovered());
        // QCOMPARE on doubles uses a relative tolerance, which shrinks to nothing at zero, so the
        // progress must be exactly 0.
        QCOMPARE(card->liftProgress(), 0.0);
        QVERIFY(!card->graphicsEffect()); // at rest the card paints without the effect
    }

    // Compares three cards of the same width that differ only in their header text. The titled
    // card is the baseline for header height and body position.
    void headerStaysOneLine()
    {
        test::MotionOff motion;
        auto window = test::shownWindow({390, 600});
        auto *titled = new DashCard(0xE1E0, QStringLiteral("Consistência"), ui::color::Gold, bodyOf(40), {}, window.get());
        auto *subtitled = new DashCard(0xE1E0, QStringLiteral("Consistência"), ui::color::Gold, bodyOf(40),
                                       {.subtitle = QStringLiteral("últimas 53 semanas")}, window.get());
        const QString longTitle = QStringLiteral("Um título de cartão longo demais para caber em uma só linha do cabeçalho");
        auto *longOne = new DashCard(0xE1E0, longTitle, ui::color::Gold, bodyOf(40), {}, window.get());
        for (DashCard *card : {titled, subtitled, longOne}) {
            card->setGeometry(0, 0, 300, card->heightForWidth(300));
            card->show();
        }
        QVERIFY(!titled->hasSubtitle());
        QCOMPARE(longOne->titleBlock().lineCount(), 1);
        // One line alone would not prove the title was too long for the space; the elision does.
        QVERIFY(longOne->titleBlock().elided());
        QCOMPARE(longOne->headerHeight(), titled->headerHeight());
        // The body sits under the header, inset by the padding, with the padding below it.
        QCOMPARE(titled->body()->geometry(), QRect(16, titled->headerHeight(), 300 - 32, 40));
        // Header, body and bottom padding add up: with a header of 50 the card asks for 50 + 40 +
        // 16 = 106. The body above is 300 - 32 = 268 wide, 16 px in from each side.
        QCOMPARE(titled->heightForWidth(300), titled->headerHeight() + 40 + 16);
        // Equality is allowed, so a subtitle that fits in the existing header height passes too.
        QVERIFY(subtitled->headerHeight() >= titled->headerHeight());
    }

    void fillHeightGivesTheBodyTheRest()
    {
        test::MotionOff motion;
        auto window = test::shownWindow({390, 600});
        // Left without a fixed height, unlike bodyOf(), so that the card is free to stretch it.
        auto *body = new QWidget;
        auto *card = new DashCard(0xE1E0, QStringLiteral("Tendência"), ui::color::Accent, body, {.fillHeight = true},
                                  window.get());
        card->setGeometry(0, 0, 300, 400);
        card->show();
        // The body takes what the header and the bottom padding leave: with a header of 50 that is
        // 400 - 50 - 16 = 334.
        QCOMPARE(body->height(), 400 - card->headerHeight() - 16);
    }

    void bodyStaysInsideTheRoundedCorners_data()
    {
        // Only the window changes width, which selects the spacing scale; the card stays 320 wide
        // in all rows.
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<bool>("fillHeight");
        QTest::newRow("small phone") << 360 << false;
        QTest::newRow("phone, filling") << 390 << true;
        QTest::newRow("tablet") << 800 << false;
        QTest::newRow("desktop, filling") << 1440 << true;
    }
    // A body that paints its whole box never shows past the card's rounded corners, at any
    // window class (the body's inset is scaled, the corner is not).
    void bodyStaysInsideTheRoundedCorners()
    {
        QFETCH(int, windowWidth);
        QFETCH(bool, fillHeight);
        test::MotionOff motion;
        auto window = test::shownWindow({windowWidth, 700});
        auto *body = bodyOf(120);
        // Without this a plain child widget paints no background, and there would be no red to
        // look for.
        body->setAutoFillBackground(true);
        QPalette red = body->palette();
        red.setColor(QPalette::Window, Qt::red);
        body->setPalette(red);
        auto *card = new DashCard(0xE1E0, QStringLiteral("Resumo"), ui::color::Accent, body, {.fillHeight = fillHeight},
                                  window.get());
        card->setGeometry(0, 0, 320, fillHeight ? 400 : card->heightForWidth(320));
        card->show();
        // One image pixel per logical pixel, so coordinates in the picture match the card's own.
        // The transparent fill keeps unpainted pixels from being taken for the body.
        QImage picture(card->size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        card->render(&picture, {}, {}, QWidget::DrawChildren);
        // Where the corner arcs cut the box, and along them, nothing of the body shows.
        const qreal radius = ui::radius::Px16;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                // Each pixel centre is measured against the nearest point of the card's rectangle
                // shrunk by the radius. In the corners that point is the arc's centre, along a
                // side only one axis differs, and inside the shrunk area the distance is 0.
                const qreal cx = x < radius ? radius : (x >= picture.width() - radius ? picture.width() - radius : x + 0.5);
                const qreal cy = y < radius ? radius : (y >= picture.height() - radius ? picture.height() - radius : y + 0.5);
                // Positive outside the rounded outline, negative inside. With a radius of 16,
                // pixel (0, 0) has its centre 15.5 px from (16, 16) on both axes, so about 21.9 -
                // 16 = 5.9. A pixel at x = 0 halfway down the side gives 15.5 - 16 = -0.5.
                const qreal outside = std::hypot(x + 0.5 - cx, y + 0.5 - cy) - radius;
                // The -1.5 limit also takes in a thin band just inside the outline, so the body
                // may not touch the frame. A QColor made from a QRgb drops the alpha, so partly
                // transparent red over the empty image counts as well.
                if (outside > -1.5 && QColor(picture.pixel(x, y)) == QColor(Qt::red))
                    QFAIL(qPrintable(QStringLiteral("the body shows at the frame's edge, at %1,%2").arg(x).arg(y)));
            }
        }
        // Makes sure the body was painted at all; otherwise the scan would pass on an empty
        // picture.
        QVERIFY(QColor(picture.pixel(body->geometry().center())) == QColor(Qt::red));
    }

    void skeletonBlocks_data()
    {
        QTest::addColumn<bool>("wide");
        QTest::addColumn<QList<int>>("heights");
        // Heights from top to bottom. The lists also fix the number of blocks, three when wide and
        // four when narrow.
        QTest::newRow("wide") << true << QList<int>{180, 320, 200};
        QTest::newRow("narrow") << false << QList<int>{150, 120, 220, 200};
    }
    void skeletonBlocks()
    {
        QFETCH(bool, wide);
        QFETCH(QList<int>, heights);
        test::MotionOff motion;
        // Desktop width: spacing scales, block heights do not.
        auto window = test::shownWindow({1280, 1200});
        auto *skeleton = new DashSkeleton(wide, window.get());
        skeleton->setGeometry(0, 0, 1200, 1100);
        QList<int> got;
        for (const QRectF &block : skeleton->blockRects())
            got << int(block.height());
        // List comparison covers length and order as well as the values.
        QCOMPARE(got, heights);
        const auto blocks = skeleton->blockRects();
        // The gap is 14 scaled by 1.2, which is 16.8. QRectF::bottom() is top + height with no -
        // 1, so the difference is the true gap. The scale follows the 1280 px window, so the
        // narrow row gets it too.
        QCOMPARE(blocks[1].top() - blocks[0].bottom(), 14 * 1.2);
        QCOMPARE(blocks[0].left(), 16 * 1.2);
    }

    void skeletonPulse_data()
    {
        QTest::addColumn<bool>("reduced");
        QTest::newRow("motion") << false;
        QTest::newRow("reduced motion") << true;
    }
    // Opacity swings between 0.35 and 0.60, taking 1100 ms each way, while reduced motion holds it
    // at 0.35.
    void skeletonPulse()
    {
        QFETCH(bool, reduced);
        test::ManualAnimationClock clock;
        // Set before the skeleton is created and shown, so its first frame already follows the
        // setting.
        AppMotion::setReduced(reduced);
        auto window = test::shownWindow({600, 900});
        auto *skeleton = new DashSkeleton(false, window.get());
        skeleton->setGeometry(0, 0, 600, 900);
        skeleton->show();
        QCOMPARE(skeleton->fillOpacity(), 0.35);
        if (reduced) {
            // Gives a pulse the chance to start before checking that none did; 550 ms into a
            // running one the opacity would have moved.
            QCoreApplication::processEvents();
            clock.advance(550);
            QVERIFY(!skeleton->pulsing());
            QCOMPARE(skeleton->fillOpacity(), 0.35);
        } else {
            // After the first frame it runs forward and back without end.
            QTRY_VERIFY(skeleton->pulsing());
            clock.advance(1100);
            QVERIFY(qAbs(skeleton->fillOpacity() - 0.60) < 1e-6);
            // Halfway back: (0.35 + 0.60) / 2 = 0.475.
            clock.advance(550);
            QVERIFY(qAbs(skeleton->fillOpacity() - 0.475) < 1e-6);
            clock.advance(550);
            QVERIFY(qAbs(skeleton->fillOpacity() - 0.35) < 1e-6);
            // 2750 ms in total, past the full cycle of 2200, so a pulse that ran only once would
            // have stopped by now.
            clock.advance(550);
            QVERIFY(skeleton->pulsing());
        }
        // The setting is static and outlives this function, so it is put back for the tests that
        // follow.
        AppMotion::setReduced(false);
    }

    void errorStateRetries()
    {
        test::MotionOff motion;
        auto window = test::shownWindow({390, 700});
        int retries = 0;
        // The retry callback is wired to the button, so a single click must raise the count by
        // exactly one.
        auto *error = new DashErrorState(QStringLiteral("Sem conexão com o servidor."), [&retries] { ++retries; },
                                         window.get());
        error->setGeometry(window->rect());
        error->show();
        QCOMPARE(error->title(), QStringLiteral("Não deu para carregar"));
        DashActionButton *button = error->actionButton();
        QCOMPARE(button->accessibleName(), QStringLiteral("Tentar de novo"));
        QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
        // The button may appear after show() returns, so the click waits for it.
        QTRY_VERIFY(button->isVisible());
        test::click(window.get(), button);
        QCOMPARE(retries, 1);
        // Centred and capped: at most 400 wide inside the 28 px padding.
        QVERIFY(error->content()->width() <= 400);
        // The content's own position is relative to its parent, so it is mapped to the window
        // before centring is judged.
        const QRect onScreen(error->content()->mapTo(window.get(), QPoint()), error->content()->size());
        // QRect::center() rounds down. Content 334 wide starting at 28 ends at 361, giving a
        // centre of 194 against 390 / 2 = 195, hence the tolerance of 1.
        QVERIFY(qAbs(onScreen.center().x() - window->width() / 2) <= 1);
    }

    // Neither widget is shown; names and size hints must be right as soon as they are constructed.
    void staleBadgeAndEmptyCard()
    {
        auto window = test::shownWindow({390, 300});
        auto *badge = new DashStaleBadge(window.get());
        badge->resize(badge->sizeHint());
        QCOMPARE(badge->accessibleName(), QStringLiteral("Offline, mostrando dados salvos"));
        auto *empty = new DashCardEmpty(0xE1E0, QStringLiteral("Sem sessões neste período"), 140, window.get());
        // The height passed to the constructor comes back as the hint, so a layout can reserve the
        // same space.
        QCOMPARE(empty->sizeHint().height(), 140);
    }
};

KELVRA_TEST_CLASS(TestDashCard)
#include "tst_dash_card.moc"
