// The small shared views: the matched-height row, the progress bar, the skeleton box,
// the empty state, the content shell and the glow card.

#include "core/motion/app_entrance.h"
#include "core/motion/app_motion.h"
#include "core/widgets/app_empty_state.h"
#include "core/widgets/app_progress_bar.h"
#include "core/widgets/content_shell.h"
#include "core/widgets/glow_card.h"
#include "core/widgets/matched_height_row.h"
#include "core/widgets/render_matched_height_row.h"
#include "core/widgets/skeleton_box.h"
#include "dashboard_test_support.h"
#include "platform/ui/card_lift_effect.h"
#include "support/multi_test.h"
#include "support/paint_warnings.h"
#include "widgets_test_support.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace kelvra;

namespace {

// A section whose height depends on its width (like wrapped text): area / width.
class WrappedBlock : public QWidget {
public:
    // The flag is set on the size policy as well as through the override below, so code that reads
    // either one learns that the height follows from the width.
    explicit WrappedBlock(int area) : m_area(area)
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    // Integer division drops the fraction: area 24,000 is 100 high at 240 wide and 66 at 360. A
    // width of zero or less gives 0 instead of dividing by zero.
    [[nodiscard]] int heightForWidth(int width) const override { return width > 0 ? m_area / width : 0; }
    // The hint must agree with heightForWidth, so it is taken at a nominal 100 px: area 24,000
    // hints 100×240.
    [[nodiscard]] QSize sizeHint() const override { return {100, heightForWidth(100)}; }

private:
    int m_area;
};
} // namespace

// Widgets are built afresh in each test and mostly hang off the test's window, which deletes them
// when it goes out of scope. The reduced-motion setting is static and outlives a test, so tests
// that need a given state set it themselves.
class TestSmallViews : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadKitFonts(); }
    // Qt Test calls init before each data row, not just once per slot, so the guard is set up
    // again for every row.
    void init() { test::failOnPaintWarnings(); }

    void matchedRowWidths_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QVector<int>>("flex");
        QTest::addColumn<QVector<int>>("widths");
        // One 16 px gap leaves 400 to share: 400 × 3/5 = 240 and 400 × 2/5 = 160.
        QTest::newRow("416, 3:2") << 416 << QVector<int>{3, 2} << QVector<int>{240, 160};
        QTest::newRow("401, 3:2, the last takes the rest") << 401 << QVector<int>{3, 2} << QVector<int>{231, 154};
        // Two gaps leave 68. A third is 22.67, cut to 22 for the first two, and the last gets 68 -
        // 44 = 24, so the widths and gaps still add up to 100.
        QTest::newRow("three equal, 100") << 100 << QVector<int>{1, 1, 1} << QVector<int>{22, 22, 24};
        // 10 - 16 is negative; the widths stop at 0, since a negative width would be no valid
        // geometry.
        QTest::newRow("narrower than the gaps") << 10 << QVector<int>{1, 1} << QVector<int>{0, 0};
    }
    void matchedRowWidths()
    {
        QFETCH(int, width);
        QFETCH(QVector<int>, flex);
        QFETCH(QVector<int>, widths);
        QVector<QWidget *> children;
        for (int i = 0; i < flex.size(); ++i)
            children << new QWidget;
        MatchedHeightRow row(children, flex, 16);
        // The widths are asked of the layout directly, so the row needs neither a window nor an
        // event loop here.
        QCOMPARE(row.rowLayout()->widthsFor(width), widths);
    }

    void matchedRowHeightsAndSecondPasses_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");    // of the row
        // In both data rows one child of the two is shorter than the row and has to be stretched,
        // which gives a count of 1.
        QTest::addColumn<int>("secondPasses");
        // 3:2 in 416: widths 240 and 160. Areas 24,000 and 24,000: heights 100 and 150.
        QTest::newRow("416: the narrow child is taller") << 416 << 150 << 1;
        // 3:2 in 616: widths 360 and 240: heights 66 and 100.
        QTest::newRow("616") << 616 << 100 << 1;
    }
    void matchedRowHeightsAndSecondPasses()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, secondPasses);
        auto window = test::shownWindow({800, 400});
        auto *left = new WrappedBlock(24000);
        auto *right = new WrappedBlock(24000);
        // The empty flex list has to fall back to 3:2. Equal shares of 400 would be 200 each and
        // 24,000 / 200 = 120 high, not the 150 expected.
        auto *row = new MatchedHeightRow({left, right}, {}, 16, window.get());
        QCOMPARE(row->heightForWidth(width), height);
        // The row gets exactly the height it asked for, so any stretching seen below comes from
        // matching the children and not from spare room.
        row->setGeometry(0, 0, width, row->heightForWidth(width));
        row->show();
        // Layout may run only once events are processed, hence the retrying compare. At 416 the
        // left child's own height is 100, so reaching 150 shows that it was stretched.
        QTRY_COMPARE(left->height(), height);
        QCOMPARE(right->height(), height);
        QCOMPARE(right->x(), left->width() + 16);
        QCOMPARE(row->rowLayout()->secondPassCount(), secondPasses);
        // Children already at the row's height are not laid out again.
        auto *same = new MatchedHeightRow({new WrappedBlock(12000), new WrappedBlock(8000)}, {3, 2}, 16, window.get());
        // Both children come out at 50 by themselves: 12,000 / 240 and 8,000 / 160. Neither needs
        // stretching.
        same->setGeometry(0, 200, 416, same->heightForWidth(416));
        same->show();
        // Wait for a layout to have happened first; before that the second-pass count of 0 would
        // hold trivially.
        QTRY_COMPARE(same->rowLayout()->layoutCount() > 0, true);
        QCOMPARE(same->rowLayout()->secondPassCount(), 0);
    }

    void matchedRowFlexChanges()
    {
        auto window = test::shownWindow({800, 400});
        auto *left = new WrappedBlock(1000);
        auto *right = new WrappedBlock(1000);
        auto *row = new MatchedHeightRow({left, right}, {3, 2}, 16, window.get());
        row->setGeometry(0, 0, 416, 50);
        row->show();
        QTRY_COMPARE(left->width(), 240);
        // Setting the flex it already has must leave the value as it was; the change that follows
        // is the one that has to move the children.
        row->setFlex({3, 2});
        QCOMPARE(row->rowLayout()->flex(), (QVector<int>{3, 2}));
        row->setFlex({1, 1});
        // Equal flex splits the same 400 into 200 and 200, without the row itself being resized.
        QTRY_COMPARE(left->width(), 200);
        QCOMPARE(right->width(), 200);
    }

    void progressValues_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("drawn");
        QTest::newRow("NaN") << std::nan("") << 0.0;
        // Infinity is treated as no value and draws empty, unlike a finite value above 1, which is
        // clamped to a full bar.
        QTest::newRow("infinity") << qInf() << 0.0;
        QTest::newRow("minus infinity") << -qInf() << 0.0;
        QTest::newRow("1.7") << 1.7 << 1.0;
        QTest::newRow("-0.3") << -0.3 << 0.0;
        QTest::newRow("0.42") << 0.42 << 0.42;
    }
    void progressValues()
    {
        QFETCH(double, value);
        QFETCH(double, drawn);
        // With motion off the bar stands at its final value as soon as it is shown, so no clock
        // has to be advanced.
        test::MotionOff motion;
        auto window = test::shownWindow({400, 100});
        auto *bar = new AppProgressBar(value, ui::color::Accent, 10, std::nullopt, window.get());
        bar->setGeometry(0, 0, 300, 10);
        bar->show();
        QCOMPARE(bar->drawnValue(), drawn);
        // The fill is a plain share of the 300 px bar: 0.42 gives 126 px and the clamped 1.7 gives
        // 300.
        QCOMPARE(bar->fillRect().width(), 300 * drawn);
    }

    void sheenThreshold_data()
    {
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("drawn");
        QTest::addColumn<bool>("sheen");
        QTest::newRow("6 px never") << 6.0 << 0.9 << false;
        QTest::newRow("7.9 px never") << 7.9 << 0.9 << false;
        // Two conditions must both hold: a height of at least 8, inclusive, and a drawn value
        // above 0.02, exclusive. The rows sit on either side of each limit.
        QTest::newRow("8 px") << 8.0 << 0.5 << true;
        QTest::newRow("9 px at 0.02") << 9.0 << 0.02 << false;
        QTest::newRow("9 px past 0.02") << 9.0 << 0.021 << true;
        QTest::newRow("empty") << 10.0 << 0.0 << false;
    }
    void sheenThreshold()
    {
        QFETCH(double, height);
        QFETCH(double, drawn);
        QFETCH(bool, sheen);
        QCOMPARE(AppProgressBar::sheenFor(height, drawn), sheen);
    }

    void progressGrowsFromWhereItIs()
    {
        // Animation time moves only through advance(), so the values read between steps do not
        // depend on the speed of the machine.
        test::ManualAnimationClock clock;
        AppMotion::setReduced(false);
        auto window = test::shownWindow({400, 100});
        auto *bar = new AppProgressBar(0.8, ui::color::Gold, 9, std::nullopt, window.get());
        bar->setGeometry(0, 0, 300, 9);
        // Geometry alone does not start the growth; until it is shown the bar stays at 0.
        QCOMPARE(bar->drawnValue(), 0.0);
        bar->show();
        // A quarter of the 900 ms run. Ease-out-quart gives 1 - 0.75⁴ = 0.684 there, so about
        // 0.547 of the bar is drawn on its way to 0.8.
        clock.advance(225);
        const double quarterTime = bar->drawnValue();
        // Ease-out-quart: at a quarter of the time it is well past a quarter of the way.
        QVERIFY2(quarterTime > 0.8 * 0.6 && quarterTime < 0.8, qPrintable(QString::number(quarterTime)));
        QVERIFY(bar->showsSheen());
        // A new value in mid-run must start from what is drawn. Restarting from 0 would fail the
        // lower bound after 1 ms, and jumping to the old target 0.8 would fail the upper one.
        bar->setValue(0.2);
        clock.advance(1);
        QVERIFY(bar->drawnValue() <= quarterTime && bar->drawnValue() > 0.2);
        clock.advance(900);
        QCOMPARE(bar->drawnValue(), 0.2);
    }

    void skeletonBoxUnderReducedMotion()
    {
        test::MotionOff motion;
        auto window = test::shownWindow({400, 200});
        auto *box = new SkeletonBox(std::nullopt, 48, 12, window.get());
        box->setGeometry(10, 10, 200, 48);
        box->show();
        QVERIFY(!box->pulsing());
        QCOMPARE(box->currentColor(), ui::color::Surface.color());
        // The painted pixel is checked too, since currentColor() alone would not show that the box
        // draws with that colour.
        const QImage frame = box->grab().toImage();
        QCOMPARE(frame.pixelColor(frame.rect().center()), ui::color::Surface.color());
    }

    void skeletonBoxPulsesBetweenTwoGreys()
    {
        test::ManualAnimationClock clock;
        AppMotion::setReduced(false);
        auto window = test::shownWindow({400, 200});
        auto *box = new SkeletonBox(120, 20, 6, window.get());
        box->show();
        QCOMPARE(box->width(), 120);
        QVERIFY(box->pulsing());
        // One leg of the pulse lasts 1100 ms: the first ends at the hairline grey, the second is
        // back at the surface grey, so a full cycle takes 2200 ms.
        clock.advance(1100);
        QCOMPARE(box->currentColor(), ui::color::Hairline.color());
        clock.advance(1100);
        QCOMPARE(box->currentColor(), ui::color::Surface.color());
        // Reduced motion turned on while it runs: still at the darker grey.
        AppMotion::setReduced(true);
        QCOMPARE(box->currentColor(), ui::color::Surface.color());
        // Put the shared setting back, or later tests would run with reduced motion.
        AppMotion::setReduced(false);
    }

    void contentShellPadding_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QMargins>("padding");
        // The steps are inclusive at 700 and 1100, so each limit is tested with the pixel just
        // below it.
        QTest::newRow("699") << 699 << QMargins(16, 16, 16, 16);
        QTest::newRow("700") << 700 << QMargins(24, 20, 24, 20);
        QTest::newRow("1099") << 1099 << QMargins(24, 20, 24, 20);
        QTest::newRow("1100") << 1100 << QMargins(32, 24, 32, 24);
    }
    void contentShellPadding()
    {
        QFETCH(int, width);
        QFETCH(QMargins, padding);
        QCOMPARE(ContentShell::paddingFor(width), padding);
        auto window = test::shownWindow({width, 600});
        // The page stays low enough for the 600 px window, about 299 px at 667 wide, so no scroll
        // bar takes width away from the sums below.
        auto *page = new WrappedBlock(200 * 1000);
        auto *shell = new ContentShell(page, ContentShell::kMaxContentWidth, window.get());
        shell->setGeometry(window->rect());
        shell->show();
        QTRY_COMPARE(page->x(), padding.left());
        QCOMPARE(page->y(), padding.top());
        QCOMPARE(page->width(), width - padding.left() - padding.right());
    }

    void contentShellCapsAndCentres()
    {
        auto window = test::shownWindow({2000, 700});
        auto *page = new WrappedBlock(1560 * 3000); // 3,000 tall: it scrolls
        auto *shell = new ContentShell(page, ContentShell::kMaxContentWidth, window.get());
        shell->setGeometry(window->rect());
        shell->show();
        // The padding of 32 on each side would leave up to 1936 px, so it is the cap that decides
        // the width here.
        QTRY_COMPARE(page->width(), 1560);
        // Centred in the scrolled page (the window less the scroll bar).
        QCOMPARE(page->x(), (page->parentWidget()->width() - 1560) / 2);
        QCOMPARE(page->y(), 24);
        QVERIFY(shell->scrollArea()->verticalScrollBar()->maximum() > 0);
    }

    void emptyStateParts()
    {
        test::MotionOff motion;
        auto window = test::shownWindow({400, 600});
        auto *bare = new AppEmptyState(QStringLiteral("Nada por aqui"), {}, 0xE373, ui::color::Gold, nullptr, {},
                                       window.get());
        // Only the icon disc and the title remain without a message and an action; the full state
        // below adds those two and has 4 parts.
        QCOMPARE(bare->parts().size(), 2);
        auto *action = new QWidget;
        action->setFixedSize(120, 40);
        auto *full = new AppEmptyState(QStringLiteral("Nada por aqui"), QStringLiteral("Entre em uma liga."), 0xE373,
                                       ui::color::Gold, action, QMargins(20, 20, 20, 20), window.get());
        QCOMPARE(full->parts().size(), 4);
        // Parts enter one after another, 60 ms apart from zero, so the fourth waits 180 ms.
        QCOMPARE(full->parts().last()->delayMs(), 3 * 60);
        full->setGeometry(0, 0, 400, full->heightForWidth(400));
        full->show();
        // The block takes only what it needs: disc 108, the texts, 24 before the action.
        const int bareHeight = bare->heightForWidth(400);
        QVERIFY(bareHeight > 108 + 24);
        // QRect::bottom() is the last pixel inside, hence the + 1 to reach the edge; the 20 is the
        // bottom margin passed in.
        QCOMPARE(full->parts().last()->geometry().bottom() + 1 + 20, full->heightForWidth(400));
        QCOMPARE(full->parts().last()->width(), 120);
        // The 120 px action starts at 140 in a 400 px block, and QRect::center() rounds (140 +
        // 259) / 2 down to 199.
        QCOMPARE(full->parts().last()->geometry().center().x(), 200 - 1);
    }

    void glowCardPressAndHover_data()
    {
        QTest::addColumn<bool>("reduced");
        QTest::newRow("motion") << false;
        QTest::newRow("reduced motion") << true;
    }
    void glowCardPressAndHover()
    {
        QFETCH(bool, reduced);
        test::ManualAnimationClock clock;
        AppMotion::setReduced(reduced);
        auto window = test::shownWindow({500, 400});
        int taps = 0;
        QLinearGradient gradient(0, 0, 1, 1);
        gradient.setColorAt(0, ui::color::Accent);
        gradient.setColorAt(1, ui::color::PageBackground);
        auto *content = new QWidget;
        content->setFixedHeight(60);
        auto *card = new GlowCard(content, gradient, 0xE373, [&taps] { ++taps; }, QMargins(16, 16, 16, 16), window.get());
        card->setGeometry(50, 50, 300, card->heightForWidth(300));
        card->show();
        // Content 60 plus 16 above and below makes 92; across, 300 - 32 leaves the 268 checked
        // next.
        QCOMPARE(card->height(), 92);
        QCOMPARE(content->geometry(), QRect(16, 16, 268, 60));
        QCOMPARE(card->cursor().shape(), Qt::PointingHandCursor);
        const qreal restAlpha = qAlpha(card->effect()->shadow().color.argb) / 255.0;

        // The pointer is first placed outside the card, so that the second move really enters it.
        test::hoverAt(window.get(), card, QPoint(-20, -20));
        test::hoverAt(window.get(), card, QPoint(150, 40));
        clock.advance(200);
        QVERIFY(card->hovered());
        // The glow changes even under reduced motion (at once there).
        QVERIFY(qAlpha(card->effect()->shadow().color.argb) / 255.0 > restAlpha + 0.1);
        QCOMPARE(card->effect()->shadow().dy, 8.0);

        // The press goes to the native window and is routed to the card from there. The point must
        // therefore be in window coordinates: (150, 40) on the card is (200, 90).
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, card->mapTo(window.get(), QPoint(150, 40)));
        clock.advance(200);
        // Pressing shrinks the card by the press value, 1 - 0.02 = 0.98. Reduced motion drops the
        // shrinking, yet the tap must still count once.
        QCOMPARE(card->pressValue(), reduced ? 0.0 : 0.02);
        QCOMPARE(card->effect()->scale(), reduced ? 1.0 : 0.98);
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, card->mapTo(window.get(), QPoint(150, 40)));
        clock.advance(200);
        QCOMPARE(card->pressValue(), 0.0);
        QCOMPARE(taps, 1);
        // The faint icon overhangs the corner, so the clip cuts it.
        QVERIFY(card->iconBox().right() > card->width());
        QVERIFY(card->iconBox().bottom() > card->height());
        AppMotion::setReduced(false);
    }
};

KELVRA_TEST_CLASS(TestSmallViews)
#include "tst_small_views.moc"
