// The profile section kit by look and state: the surface with and without accent or
// callback (wash, border, cursor, ripple), the tappable card's hover in and out on the
// animation driver's manual clock, the section title's row, the empty-state card, and the
// skeleton's blocks on each side of the wide switch with its gaps scaled by the window.
// With KELVRA_SNAPSHOT_DIR set, the pieces are saved as PNG for a person to look at.

#include "core/motion/app_entrance.h"
#include "core/widgets/app_empty_state.h"
#include "core/widgets/skeleton_box.h"
#include "features/user/profile/widgets/profile_card.h"
#include "features/user/profile/widgets/profile_empty_state.h"
#include "features/user/profile/widgets/profile_section_title.h"
#include "features/user/profile/widgets/profile_skeleton.h"
#include "features/user/profile/widgets/profile_surface.h"
#include "features/user/profile/widgets/profile_tappable_card.h"
#include "platform/ui/fonts.h"
#include "platform/ui/motion.h"
#include "platform/ui/tokens.h"
#include "support/test_paths.h"
#include "support/event_wait.h"
#include "support/manual_animation_clock.h"
#include "support/multi_test.h"
#include "support/snapshot.h"

#include <QAccessible>
#include <QEnterEvent>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

using namespace kelvra;

namespace {
const QColor kAccent{0xFF29B6F6};

// The label starts without a parent, so it has to be handed to a widget that takes it in. Word
// wrap makes its height depend on its width, which cardFollowsItsChild relies on.
QLabel *bodyText(const QString &text)
{
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #B0B0B0; font-family: Poppins; font-size: 14px;"));
    return label;
}

// A page-coloured window around the content, so pictures and pixels read as on a profile.
std::unique_ptr<QWidget> pageWith(QWidget *content, int width)
{
    // The layout makes the content a child of the page, so the page deletes it. The raw pointers
    // the tests keep are good only while the returned page lives.
    auto page = std::make_unique<QWidget>();
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, ui::color::PageBackground);
    page->setPalette(palette);
    auto *column = new QVBoxLayout(page.get());
    column->setContentsMargins(16, 16, 16, 16);
    column->addWidget(content);
    column->addStretch();
    // The 32 is the left and right margins together: a 360 px page leaves the content 328. The top
    // and bottom margins also take 32 of the 40, and the last 8 go to the stretch.
    page->resize(width, 40 + content->heightForWidth(width - 32));
    page->show();
    return page;
}

// Compares channel by channel and ignores alpha. With the default tolerance a channel may be 3 off
// but not 4; the slack absorbs rounding in blends and antialiasing.
bool near(const QColor &a, const QColor &b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Sends the enter or leave event straight to the widget, so the result does not depend on where
// the real pointer is. sendEvent returns after delivery, so the caller can read the new hover
// state at once.
void hover(QWidget *w, bool in)
{
    if (in) {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(w, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(w, &leave);
    }
}
} // namespace

class TestProfileKit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A failure here makes Qt Test skip the test functions of this class, so nothing is measured
    // with a substitute font.
    void initTestCase() { QVERIFY(ui::loadKitFonts(test::buildDataPath(u"fonts"))); }
    void surfaceLook_data();
    void surfaceLook();
    void surfaceRippleFollowsThePress();
    void tappableCardHoversInAndOut();
    void cardFollowsItsChild();
    void sectionTitleRow();
    void emptyStateCard();
    void skeletonBlocks_data();
    void skeletonBlocks();
};

void TestProfileKit::surfaceLook_data()
{
    // The two flags vary independently, so the rows show that the accent decides the colours while
    // the callback decides cursor, role and tap.
    QTest::addColumn<bool>("accent");
    QTest::addColumn<bool>("callback");
    QTest::newRow("flat") << false << false;
    QTest::newRow("callback only") << false << true;
    QTest::newRow("accent only") << true << false;
    QTest::newRow("accent and callback") << true << true;
}

void TestProfileKit::surfaceLook()
{
    QFETCH(bool, accent);
    QFETCH(bool, callback);
    int taps = 0;
    // No accent is passed as nullopt and no callback as an empty std::function; those two values
    // select the flat and the inert variants.
    auto *surface = new ProfileSurface(bodyText(QStringLiteral("Recordes da temporada")), QMargins(20, 20, 20, 20),
                                       accent ? std::optional(kAccent) : std::nullopt,
                                       callback ? std::function<void()>([&taps] { ++taps; }) : std::function<void()>());
    // Keeps the click at y = 60 and both sampled pixels inside the surface, however short the text
    // turns out.
    surface->setMinimumHeight(120);
    const auto page = pageWith(surface, 360);
    QCOMPARE(surface->child()->geometry().topLeft(), QPoint(20, 20));

    const QImage picture = surface->grab().toImage();
    // Inside the corners, clear of the text.
    const QColor topLeft = picture.pixelColor(10, 24);
    const QColor bottomRight = picture.pixelColor(picture.width() - 10, picture.height() - 24);
    // Holds with an accent too: the wash has to fade back to the plain surface colour by the
    // bottom right corner.
    QVERIFY(near(bottomRight, ui::color::Surface, 4));
    if (accent) {
        QCOMPARE(surface->borderColor(), ui::withAlpha(kAccent, 0.32));
        QCOMPARE(surface->fillStart(), ui::blend(ui::color::Surface, kAccent, 0.10));
        // Blue is compared because it is the accent's strongest channel, 0xF6 against 0x29 for red
        // and 0xB6 for green, so a 10 % tint moves it most.
        QVERIFY(topLeft.blue() > bottomRight.blue() + 8); // the wash shows at the top left
    } else {
        QCOMPARE(surface->borderColor(), QColor(ui::color::Hairline));
        QVERIFY(near(topLeft, ui::color::Surface, 1)); // flat
        // Row 0 at half the width lies on the border itself, away from the rounded corners.
        QVERIFY(near(picture.pixelColor(picture.width() / 2, 0), ui::color::Hairline, 2));
    }
    QCOMPARE(surface->cursor().shape(), callback ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // The button role has to come and go with the callback, so an inert surface is not announced
    // as something to press.
    QCOMPARE(QAccessible::queryAccessibleInterface(surface)->role() == QAccessible::Button, callback);
    // The click is sent in all four rows; without a callback it must pass without effect.
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(100, 60));
    QCOMPARE(taps, callback ? 1 : 0);
    // The row's tag becomes part of the file name, with spaces replaced: "callback only" gives
    // profile_surface_callback_only.
    test::saveSnapshot(page.get(), QStringLiteral("profile_surface_%1").arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_')));
}

void TestProfileKit::surfaceRippleFollowsThePress()
{
    // Declared before the page, so it is destroyed after it and outlives the widgets whose
    // animations it drives.
    test::ManualAnimationClock clock;
    int taps = 0;
    auto *surface = new ProfileSurface(bodyText(QStringLiteral("Toque")), QMargins(20, 20, 20, 20), std::nullopt,
                                       [&taps] { ++taps; });
    surface->setMinimumHeight(140);
    const auto page = pageWith(surface, 360);
    const QPoint at(80, 70);
    // Taken before the press as the baseline: the same pixel must be lighter under the ink and
    // back to this colour once it has faded.
    const QColor before = surface->grab().toImage().pixelColor(at);
    QTest::mousePress(surface, Qt::LeftButton, {}, at);
    clock.advance(150);
    QCOMPARE(surface->rippleOpacity(), 1.0);
    QVERIFY(surface->grab().toImage().pixelColor(at).lightness() > before.lightness()); // ink under the press
    test::saveSnapshot(page.get(), QStringLiteral("profile_surface_ripple"));
    // Pressing alone must not count as a tap; the callback runs on release.
    QCOMPARE(taps, 0);
    QTest::mouseRelease(surface, Qt::LeftButton, {}, at);
    QCOMPARE(taps, 1);
    // The fade is read in two steps of 100 ms: partway after the first and gone after the second,
    // so it starts at the release and is over within 200 ms.
    clock.advance(100);
    QVERIFY(surface->rippleOpacity() > 0 && surface->rippleOpacity() < 1);
    clock.advance(100);
    QCOMPARE(surface->rippleOpacity(), 0.0);
    QVERIFY(near(surface->grab().toImage().pixelColor(at), before, 1));

    // Released outside: no tap, and the ink goes.
    QTest::mousePress(surface, Qt::LeftButton, {}, at);
    // The release still goes to the surface, but at a point outside its rectangle. The count
    // therefore stays at 1 from the first tap, while the ink must fade as after a normal release.
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(-30, -30));
    clock.advance(200);
    QCOMPARE(taps, 1);
    QCOMPARE(surface->rippleOpacity(), 0.0);
}

void TestProfileKit::tappableCardHoversInAndOut()
{
    test::ManualAnimationClock clock;
    int taps = 0;
    auto *card = new ProfileTappableCard(bodyText(QStringLiteral("Ponto forte: OBMEP")), [&taps] { ++taps; }, kAccent);
    const auto page = pageWith(card, 360);
    // Kept so that the end of the test can check that leaving restores this very colour.
    const QColor restingBorder = card->borderColor();
    QCOMPARE(card->fillColor(), QColor(ui::color::Surface));
    QCOMPARE(restingBorder, QColor(ui::color::Hairline)); // the accent shows only while hovered
    QCOMPARE(card->cursor().shape(), Qt::PointingHandCursor);

    hover(card, true);
    QVERIFY(card->isHovered());
    // The hover run lasts 160 ms. At 80 ms a linear run would read exactly 0.5, so the strict
    // comparison below fails unless the start is faster.
    clock.advance(80);
    QVERIFY(card->hoverProgress() > 0.5 && card->hoverProgress() < 1); // eased out, halfway in time
    clock.advance(80);
    QCOMPARE(card->hoverProgress(), 1.0);
    QCOMPARE(card->fillColor(), QColor(ui::color::Hairline));
    QCOMPARE(card->borderColor(), ui::withAlpha(kAccent, 0.5));
    // Reads the painted fill 6 px above the bottom edge, so the check covers the drawing as well
    // as the value fillColor() reports.
    QVERIFY(near(card->grab().toImage().pixelColor(card->width() / 2, card->height() - 6), ui::color::Hairline, 2));
    test::saveSnapshot(page.get(), QStringLiteral("profile_tappable_card_hovered"));

    // isHovered() flips at once with the event, while hoverProgress() needs the full 160 ms to run
    // back to 0.
    hover(card, false);
    QVERIFY(!card->isHovered());
    clock.advance(160);
    QCOMPARE(card->hoverProgress(), 0.0);
    QCOMPARE(card->borderColor(), restingBorder);
    test::saveSnapshot(page.get(), QStringLiteral("profile_tappable_card_resting"));

    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(taps, 1);
}

void TestProfileKit::cardFollowsItsChild()
{
    QLabel *text = bodyText(QStringLiteral("Curto"));
    // Passing nullopt for the padding selects the default, which the checks below read as 16 px at
    // the left, top and bottom.
    auto *card = new ProfileCard(text, std::nullopt, kAccent);
    const auto page = pageWith(card, 300);
    QCOMPARE(text->geometry().topLeft(), QPoint(16, 16));
    const int before = card->height();
    text->setText(QStringLiteral("Um texto bem mais longo, que passa de uma linha e faz o cartão crescer para caber."));
    // The new text reaches the card's height through the event loop, not inside setText(), so the
    // test waits for the growth before measuring.
    QVERIFY(test::waitUntil([&] { return card->height() > before; }));
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. A child at y = 16 that
    // is 63 high has bottom 78, and the card must be 78 + 1 + 16 = 95 high.
    QCOMPARE(text->geometry().bottom() + 1 + 16, card->height()); // the padding stays below the grown child
    QCOMPARE(card->borderColor(), kAccent);
}

void TestProfileKit::sectionTitleRow()
{
    auto *alone = new ProfileSectionTitle(QStringLiteral("Atividade"), QStringLiteral("Seu ritmo"), kAccent);
    auto *summary = bodyText(QStringLiteral("1/3 · Faltam 4 dias"));
    // Without wrapping the summary keeps its text on one line, as the trailing piece at the right
    // end of the row.
    summary->setWordWrap(false);
    auto *withTrailing =
        new ProfileSectionTitle(QStringLiteral("Missões"), QStringLiteral("Missões da semana"), kAccent, summary);
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(24);
    layout->addWidget(alone);
    layout->addWidget(withTrailing);
    const auto page = pageWith(column, 420);
    // Replaces the height pageWith worked out by a fixed one; the events are then processed so
    // that the geometry read below is the settled one.
    page->resize(420, 200);
    QCoreApplication::processEvents();

    // The eyebrow was passed as "Atividade"; the widget turns it into capitals itself.
    QCOMPARE(alone->eyebrowLabel()->text(), QStringLiteral("ATIVIDADE"));
    QCOMPARE(alone->titleLabel()->width(), alone->width()); // no trailing: the heading takes the row
    QCOMPARE(alone->eyebrowLabel()->palette().color(QPalette::WindowText), kAccent);
    QVERIFY(withTrailing->titleLabel()->width() < withTrailing->width());
    // right() is the last column inside, so width - 1 means flush with the row's right edge.
    QCOMPARE(summary->geometry().right(), withTrailing->width() - 1);
    QCOMPARE(summary->geometry().bottom(), withTrailing->titleLabel()->geometry().bottom()); // one bottom line
    // Counts the free rows between the labels: an eyebrow ending at row 17 and a title starting at
    // row 22 give 22 - 17 - 1 = 4.
    QCOMPARE(withTrailing->titleLabel()->geometry().top() - withTrailing->eyebrowLabel()->geometry().bottom() - 1, 4);
    test::saveSnapshot(page.get(), QStringLiteral("profile_section_titles"));
}

void TestProfileKit::emptyStateCard()
{
    ui::ScopedReducedMotion still; // the empty state's parts show at once
    auto *empty = new ProfileEmptyState(0xE180, QStringLiteral("Nenhuma missão nesta semana"), kAccent);
    const auto page = pageWith(empty, 360);
    // With zero padding the inner empty state can cover the card edge to edge, as the geometry
    // check below requires.
    QCOMPARE(empty->padding(), QMargins());
    QCOMPARE(empty->borderColor(), QColor(ui::color::Hairline));
    QVERIFY(empty->emptyState());
    QCOMPARE(empty->emptyState()->geometry(), QRect(0, 0, empty->width(), empty->height()));
    // The disc and the message as its title; no second line and no action.
    QCOMPARE(empty->emptyState()->parts().size(), 2);
    QCOMPARE(empty->emptyState()->parts().at(1)->child()->accessibleName(), QStringLiteral("Nenhuma missão nesta semana"));
    test::saveSnapshot(page.get(), QStringLiteral("profile_empty_state"));
}

void TestProfileKit::skeletonBlocks_data()
{
    // The wide flag is handed to the skeleton's constructor, while hero, rowBlocks and scale are
    // what the test expects to find for that flag and window width.
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<bool>("wide");
    QTest::addColumn<int>("hero");
    QTest::addColumn<int>("rowBlocks");
    QTest::addColumn<double>("scale");
    QTest::newRow("phone") << 390 << false << 320 << 2 << 1.0;
    QTest::newRow("small phone") << 360 << false << 320 << 2 << 0.95;
    // This row and the next share the scale 1.1, so what differs between them comes from the wide
    // flag and not from the gaps.
    QTest::newRow("699 px, narrow") << 699 << false << 320 << 2 << 1.1;
    QTest::newRow("700 px, wide") << 700 << true << 220 << 3 << 1.1;
    QTest::newRow("desktop") << 1280 << true << 220 << 3 << 1.2;
}

void TestProfileKit::skeletonBlocks()
{
    QFETCH(int, windowWidth);
    QFETCH(bool, wide);
    QFETCH(int, hero);
    QFETCH(int, rowBlocks);
    QFETCH(double, scale);
    ProfileSkeleton skeleton(wide);
    skeleton.resize(windowWidth, skeleton.sizeHint().height());
    skeleton.show();
    const QList<SkeletonBox *> &blocks = skeleton.blocks();
    // Five blocks stand outside the row and rowBlocks inside it: 7 when narrow, 8 when wide. The
    // order is hero at 0, one block below it, the row's heading at 2, the row from 3, the second
    // heading, and the board last.
    QCOMPARE(blocks.size(), 6 + rowBlocks - 1);
    // Each gap is rounded on its own. At 0.95 the gaps 8, 12, 16 and 24 become 8, 11, 15 and 23,
    // so adding them first and scaling the sum could be a pixel off.
    const auto s = [scale](int v) { return int(std::lround(v * scale)); };
    const int pad = s(16);
    // On the 390 px phone this is QRect(16, 8, 358, 320). The hero's height is not scaled.
    QCOMPARE(blocks.at(0)->geometry(), QRect(pad, s(8), windowWidth - 2 * pad, hero));
    QCOMPARE(blocks.at(1)->y(), blocks.at(0)->geometry().bottom() + 1 + s(16));
    QCOMPARE(blocks.at(2)->size(), QSize(160, 20));
    QCOMPARE(blocks.at(2)->y(), blocks.at(1)->geometry().bottom() + 1 + s(24));
    // The row: equal blocks 12 px apart (unscaled), filling the inner width.
    const int rowY = blocks.at(2)->geometry().bottom() + 1 + s(12);
    for (int i = 0; i < rowBlocks; ++i) {
        const QRect cell = blocks.at(3 + i)->geometry();
        QCOMPARE(cell.y(), rowY);
        QCOMPARE(cell.height(), 168);
        QCOMPARE(cell.width(), blocks.at(3)->width());
        if (i > 0)
            QCOMPARE(cell.x(), blocks.at(3 + i - 1)->geometry().right() + 1 + 12);
    }
    QVERIFY(blocks.at(3 + rowBlocks - 1)->geometry().right() <= windowWidth - pad);
    // Whole-pixel widths may leave a remainder. At 700 px the pad is 18, so the inner width is
    // 664; less two gaps of 12 that is 640, which three blocks cannot share evenly. The bound lets
    // the last block stop two pixels short there.
    QVERIFY(blocks.at(3 + rowBlocks - 1)->geometry().right() >= windowWidth - pad - rowBlocks);
    const SkeletonBox *heading = blocks.at(3 + rowBlocks);
    QCOMPARE(heading->size(), QSize(140, 20));
    QCOMPARE(heading->y(), rowY + 168 + s(24));
    const SkeletonBox *board = blocks.last();
    QCOMPARE(board->geometry(), QRect(pad, heading->geometry().bottom() + 1 + s(12), windowWidth - 2 * pad, 180));
    // The size hint has to agree with the real layout: it ends s(8) below the board, the same gap
    // as above the hero.
    QCOMPARE(skeleton.sizeHint().height(), board->geometry().bottom() + 1 + s(8));
    test::saveSnapshot(&skeleton, QStringLiteral("profile_skeleton_%1").arg(windowWidth));
}

KELVRA_TEST_CLASS(TestProfileKit)
#include "tst_profile_kit.moc"
