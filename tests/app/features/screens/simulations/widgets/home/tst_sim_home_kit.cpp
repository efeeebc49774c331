// The hub's kit: the relative date on a fixed clock in a zone with daylight saving, the
// score dial's band, fill and text, the section header's optional badge and link, the
// tappable's enabled rules, the tag's dot against its icon, the pulsing and live dots on
// the animation clock with and without reduced motion, and the link's hover slide.

#include "core/utils/responsive.h"
#include "features/screens/simulations/widgets/home/sim_home_palette.h"
#include "features/screens/simulations/widgets/home/sim_line_text.h"
#include "features/screens/simulations/widgets/home/sim_link_button.h"
#include "features/screens/simulations/widgets/home/sim_live_dot.h"
#include "features/screens/simulations/widgets/home/sim_panel.h"
#include "features/screens/simulations/widgets/home/sim_pulse_dot.h"
#include "features/screens/simulations/widgets/home/sim_relative_date.h"
#include "features/screens/simulations/widgets/home/sim_score_dial.h"
#include "features/screens/simulations/widgets/home/sim_section_header.h"
#include "features/screens/simulations/widgets/home/sim_tag.h"
#include "features/screens/simulations/widgets/home/sim_tappable.h"
#include "platform/async/clock.h"
#include "platform/ui/fonts.h"
#include "platform/ui/motion.h"
#include "support/optional_int_metatype.h"
#include "support/manual_animation_clock.h"
#include "support/multi_test.h"
#include "support/scoped_time_zone.h"
#include "support/snapshot.h"
#include "support/test_paths.h"

#include <QEnterEvent>
#include <QLabel>
#include <QTest>
#include <QTimeZone>
#include <QVBoxLayout>

using namespace kelvra;

namespace {

// New York keeps daylight saving: 2026 springs forward on 8 March, falls back on 1 November.
constexpr const char *kZone = "America/New_York";

// Builds a wall-clock moment in whatever zone the process has at the time of the call. The
// relative-date rows use it only as a carrier for a date and a time: the test reads both back and
// puts them on another clock.
QDateTime local(int y, int m, int d, int h, int min)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::LocalTime);
}

// Hands the widget an enter or leave event directly, so the real pointer never moves and the
// handlers have finished when this returns. sendEvent does not take ownership, which is why the
// events can live on the stack.
void hover(QWidget *w, bool in)
{
    if (in) {
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)));
        QCoreApplication::sendEvent(w, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(w, &leave);
    }
}

// Built during static initialization, before any test runs. The widgets and the expected sizes
// must come from this same object: the link test works out its full slide from it.
const Responsive kPhone = Responsive::forWidth(390);

} // namespace

// Qt Test runs each private slot as a test, once per row when a slot of the same name ending in
// _data exists. Widgets, clocks and motion settings are locals of each test, so only the fonts
// loaded in initTestCase carry over.
class TestSimHomeKit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the other slots. If the fonts fail to load, Qt Test runs none of them, so
    // no text is measured or elided with a fallback font.
    void initTestCase() { QVERIFY(ui::loadKitFonts(test::buildDataPath(u"fonts"))); }

    void relativeDateCountsCalendarDays_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("time"); // invalid: no time
        QTest::addColumn<QString>("expected");
        const QDateTime noon = local(2026, 3, 20, 12, 0);
        QTest::newRow("no time") << noon << QDateTime() << QString();
        QTest::newRow("earlier today") << noon << local(2026, 3, 20, 0, 1) << "hoje";
        // 2 April lies 13 days after the clock's date. A negative day count gives the same word as
        // zero, not a date.
        QTest::newRow("a future day") << noon << local(2026, 4, 2, 9, 0) << "hoje";
        // Only ten minutes apart, yet the date has changed, so this is yesterday. The next row is
        // the reverse: 23 hours 50 minutes apart on one date is still today.
        QTest::newRow("just past midnight, late yesterday") << local(2026, 3, 20, 0, 5) << local(2026, 3, 19, 23, 55) << "ontem";
        QTest::newRow("late today, just after midnight") << local(2026, 3, 20, 23, 55) << local(2026, 3, 20, 0, 5) << "hoje";
        // 5 days and 13 hours have elapsed, but the dates differ by 6. This is also the last count
        // that is written in days; the next row, at 7, switches to day and month.
        QTest::newRow("six days back") << noon << local(2026, 3, 14, 23, 0) << "há 6 dias";
        QTest::newRow("seven days back, same year") << noon << local(2026, 3, 13, 8, 0) << "13 mar";
        // The day count is tested before the year: two days back stays relative although the year
        // differs. The next row is ten days back, so it becomes a date, and the year is added
        // because it is not the clock's year.
        QTest::newRow("last year's 31 Dec on 2 Jan") << local(2026, 1, 2, 9, 0) << local(2025, 12, 31, 22, 0) << "há 2 dias";
        QTest::newRow("last year's 31 Dec on 10 Jan") << local(2026, 1, 10, 9, 0) << local(2025, 12, 31, 22, 0) << "31 dez 2025";
        // Days are calendar days, never 24-hour steps, across New York's spring change too.
        QTest::newRow("yesterday across the spring change") << local(2026, 3, 9, 0, 30) << local(2026, 3, 8, 0, 45) << "ontem";
        // 47 hours 45 minutes on the Brasília clock. Whole elapsed days would give 1, while the
        // dates differ by 2.
        QTest::newRow("two days across the spring change") << local(2026, 3, 9, 0, 30) << local(2026, 3, 7, 0, 45) << "há 2 dias";
        QTest::newRow("six days across the spring change") << local(2026, 3, 14, 9, 0) << local(2026, 3, 8, 20, 0) << "há 6 dias";
        // 02:00 UTC on the 20th is 23:00 on the 19th at three hours behind UTC. Taking the date
        // straight from the UTC value would give "hoje".
        QTest::newRow("a UTC time read on the Brasília clock") << local(2026, 3, 20, 12, 0) << QDateTime(QDate(2026, 3, 20), QTime(2, 0), Qt::UTC)
                                                 << "ontem";
    }
    void relativeDateCountsCalendarDays()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, time);
        QFETCH(QString, expected);
        // The rows are written on the Brasília clock, the days a student reads; the machine
        // sits in New York (whose spring night is 23 hours long), which changes nothing.
        test::ScopedTimeZone zone(kZone);
        // A fixed offset of -10800 seconds with no daylight saving, so day lengths on this clock
        // don't vary.
        const QTimeZone brasilia(-3 * 3600);
        // Keeps the row's written date and hour and only changes the zone they belong to.
        // Converting with toTimeZone would keep the instant instead and shift the hour by the
        // machine's own offset, which could move a row to another day.
        const QDateTime nowHere(now.date(), now.time(), brasilia);
        // The UTC row is passed on untouched because its zone is the point of that case. The
        // invalid time also goes through the second branch, harmlessly, since the optional below
        // is decided by the original value.
        const QDateTime timeHere = time.timeSpec() == Qt::UTC ? time : QDateTime(time.date(), time.time(), brasilia);
        // The clock is fixed in UTC: noon in a row becomes 15:00. Both this guard and the zone
        // guard must still be alive when simRelativeDate is called.
        ScopedFixedClock clock(nowHere.toUTC());
        const std::optional<QDateTime> arg = time.isValid() ? std::optional<QDateTime>(timeHere) : std::nullopt;
        QCOMPARE(simRelativeDate(arg), expected);
    }

    void scoreDialBandsFillAndText_data()
    {
        QTest::addColumn<int>("score");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<double>("fill");
        QTest::addColumn<QString>("text");
        // The rows sit on both sides of each band edge: 70 is the lowest good score and 69 the
        // highest middling one, then 40 is the lowest middling score and 39 the highest poor one.
        QTest::newRow("70 is good") << 70 << simhome::ScoreGood.color() << 0.7 << "70%";
        QTest::newRow("69 is middling") << 69 << simhome::ScoreMiddling.color() << 0.69 << "69%";
        QTest::newRow("40 is middling") << 40 << simhome::ScoreMiddling.color() << 0.4 << "40%";
        QTest::newRow("39 is poor") << 39 << simhome::ScorePoor.color() << 0.39 << "39%";
        // Only the ring is clamped, to the range 0 to 1. The text keeps the score as given, here
        // "120%" and in the next row "-5%".
        QTest::newRow("120 fills the ring") << 120 << simhome::ScoreGood.color() << 1.0 << "120%";
        QTest::newRow("-5 leaves it empty") << -5 << simhome::ScorePoor.color() << 0.0 << "-5%";
    }
    void scoreDialBandsFillAndText()
    {
        QFETCH(int, score);
        QFETCH(QColor, color);
        QFETCH(double, fill);
        QFETCH(QString, text);
        SimScoreDial dial(score, 64);
        QCOMPARE(dial.fillColor(), color);
        // QCOMPARE allows doubles a small relative error, which shrinks to nothing at zero, so the
        // -5 row needs a fill of exactly 0.0.
        QCOMPARE(dial.fill(), fill);
        QCOMPARE(dial.text(), text);
        QCOMPARE(dial.accessibleName(), text);
        // The fill is drawn: the ring's top-right quarter carries the score colour only past 0.
        const QImage shot = dial.grab().toImage();
        // A point just inside the right edge at mid height, a quarter of the way round from the
        // top. The score colour gets there once the fill reaches 0.25; the rows use 0 or at least
        // 0.39, so none depends on how the tip of the arc is smoothed.
        const QColor atRight = shot.pixelColor(shot.width() - 3, shot.height() / 2);
        QCOMPARE(atRight == color, fill >= 0.25);
    }

    void sectionHeaderShowsBadgeAndLinkOnlyWhenComplete_data()
    {
        QTest::addColumn<std::optional<int>>("count");
        QTest::addColumn<bool>("hasLabel");
        QTest::addColumn<bool>("hasAction");
        QTest::addColumn<bool>("badge");
        QTest::addColumn<bool>("link");
        QTest::newRow("count 3, link") << std::optional<int>(3) << true << true << true << true;
        // A count of zero hides the badge just as a missing count does, and leaves the link alone.
        QTest::newRow("count 0") << std::optional<int>(0) << true << true << false << true;
        QTest::newRow("no count") << std::optional<int>() << true << true << false << true;
        // The link needs both a label and an action. This row and the next each take one away, and
        // the badge must stay in both.
        QTest::newRow("label without action") << std::optional<int>(2) << true << false << true << false;
        QTest::newRow("action without label") << std::optional<int>(2) << false << true << true << false;
    }
    void sectionHeaderShowsBadgeAndLinkOnlyWhenComplete()
    {
        QFETCH(std::optional<int>, count);
        QFETCH(bool, hasLabel);
        QFETCH(bool, hasAction);
        QFETCH(bool, badge);
        QFETCH(bool, link);
        // Captured by reference in the action, so it has to be declared before the header and
        // outlive it.
        int taps = 0;
        SimSectionHeaderSpec spec{.title = QStringLiteral("Histórico"),
                                  .subtitle = QStringLiteral("Seus simulados"),
                                  .count = count,
                                  .icon = {0xE1A5},
                                  .color = simhome::Purple,
                                  .actionLabel = hasLabel ? std::optional<QString>(QStringLiteral("Ver tudo")) : std::nullopt,
                                  .onAction = hasAction ? std::function<void()>([&taps] { ++taps; }) : std::function<void()>()};
        SimSectionHeader header(kPhone, std::move(spec));
        QCOMPARE(header.countBadge() != nullptr, badge);
        if (badge)
            QCOMPARE(header.countBadge()->accessibleName(), QString::number(*count));
        QCOMPARE(header.link() != nullptr, link);
        if (link) {
            // The click lands at the centre of the link, so the header gets a size and is shown
            // first to give the link its place.
            header.resize(360, 48);
            header.show();
            QTest::mouseClick(header.link(), Qt::LeftButton);
            QCOMPARE(taps, 1);
        }
    }

    void sectionHeaderCutsTheTitleFirstAndKeepsTrailing()
    {
        // On the heap and without a parent, because the header adopts it, as the parent check
        // below confirms. A parent widget deletes its children, so a tag on the stack would be
        // destroyed twice.
        auto *tag = new SimTag(kPhone, QStringLiteral("Ao vivo"), simhome::ScoreGood);
        SimSectionHeader header(kPhone, {.title = QStringLiteral("Um título comprido demais para caber na linha do cabeçalho"),
                                         .icon = {0xE1A5},
                                         .color = simhome::Gold,
                                         .trailing = tag});
        header.resize(220, 40);
        header.show();
        // Geometry and elided text are read only after the window is exposed, when the layout has
        // been applied.
        QVERIFY(QTest::qWaitForWindowExposed(&header));
        QVERIFY(header.titleText()->shownText().endsWith(QStringLiteral("…")));
        QCOMPARE(tag->parentWidget(), &header);
        QVERIFY(tag->isVisible());
        // geometry() is in the parent's coordinates, so it can be compared with the header's width
        // only because the header is the parent.
        QVERIFY(tag->geometry().right() <= header.width());
    }

    void tappableReactsOnlyWithAnAction_data()
    {
        QTest::addColumn<bool>("withAction");
        QTest::newRow("with an action") << true;
        QTest::newRow("without") << false;
    }
    void tappableReactsOnlyWithAnAction()
    {
        QFETCH(bool, withAction);
        // Logs the hover flag of every call to the builder, so the test sees how often the content
        // was rebuilt as well as its final look.
        QList<bool> builds;
        int taps = 0;
        SimTappable tappable(
            [&builds](bool hovered) {
                builds << hovered;
                auto *label = new QLabel(hovered ? QStringLiteral("elevado") : QStringLiteral("repouso"));
                label->setFixedSize(120, 40);
                return label;
            },
            withAction ? std::function<void()>([&taps] { ++taps; }) : std::function<void()>());
        tappable.show();
        QCOMPARE(tappable.isTapEnabled(), withAction);
        QCOMPARE(tappable.cursor().shape(), withAction ? Qt::PointingHandCursor : Qt::ArrowCursor);
        hover(&tappable, true);
        QCOMPARE(tappable.isHovered(), withAction);
        // The whole log is compared: one resting build, then exactly one more on hover. Without an
        // action the hover must not trigger a build at all.
        QCOMPARE(builds, withAction ? QList<bool>({false, true}) : QList<bool>({false}));
        // A click on the child's area still reaches the tappable.
        QTest::mouseClick(tappable.content(), Qt::LeftButton);
        QCOMPARE(taps, withAction ? 1 : 0);
        hover(&tappable, false);
        QCOMPARE(builds.last(), false);
        // Losing the action under the pointer brings the resting look back.
        hover(&tappable, true);
        // An empty function counts as no action. In the row that never had one this changes
        // nothing, and the checks below still hold.
        tappable.setOnTap({});
        QCOMPARE(tappable.isHovered(), false);
        QCOMPARE(builds.last(), false);
        QCOMPARE(tappable.cursor().shape(), Qt::ArrowCursor);
    }

    void tagShowsTheDotOverTheIcon_data()
    {
        QTest::addColumn<bool>("pulse");
        QTest::addColumn<bool>("icon");
        QTest::addColumn<bool>("dot");
        QTest::addColumn<bool>("glyph");
        // When both are asked for, the dot wins and the glyph is left out; the icon shows only
        // when there is no pulse.
        QTest::newRow("pulse and icon") << true << true << true << false;
        QTest::newRow("icon only") << false << true << false << true;
        QTest::newRow("pulse only") << true << false << true << false;
        QTest::newRow("neither") << false << false << false << false;
    }
    void tagShowsTheDotOverTheIcon()
    {
        QFETCH(bool, pulse);
        QFETCH(bool, icon);
        QFETCH(bool, dot);
        QFETCH(bool, glyph);
        SimTag tag(kPhone, QStringLiteral("Em andamento"), simhome::LightBlue,
                   icon ? std::optional<ui::IconRef>(ui::IconRef{0xE0A8}) : std::nullopt, pulse);
        QCOMPARE(tag.pulseDot() != nullptr, dot);
        QCOMPARE(tag.showsIcon(), glyph);
        QCOMPARE(tag.label(), QStringLiteral("Em andamento"));
    }

    void pulseDotRunsUnlessMotionIsReduced_data()
    {
        QTest::addColumn<bool>("reduced");
        QTest::newRow("motion on") << false;
        QTest::newRow("reduced motion") << true;
    }
    void pulseDotRunsUnlessMotionIsReduced()
    {
        QFETCH(bool, reduced);
        // Set before the dot is created, so the setting is already in force when the dot is built
        // and shown.
        ui::ScopedReducedMotion motion(reduced);
        test::ManualAnimationClock clock;
        auto dot = std::make_unique<SimPulseDot>(kPhone, simhome::ScoreGood);
        QVERIFY(!dot->isPulsing()); // only once shown
        dot->show();
        QCOMPARE(dot->isPulsing(), !reduced);
        QCOMPARE(dot->opacity(), SimPulseDot::kRestOpacity);
        // Each step adds to the time before it, giving 550, 1100, 2200 and 3300 ms. The wave is
        // linear, with 1100 ms each way between 0.35 and 1.0, so 550 ms gives (0.35 + 1.0) / 2 =
        // 0.675.
        const QList<std::pair<qint64, double>> steps = {{550, 0.675}, {550, 1.0}, {1100, 0.35}, {1100, 1.0}};
        for (const auto &[ms, expected] : steps) {
            clock.advance(ms);
            QCOMPARE(dot->opacity(), reduced ? SimPulseDot::kRestOpacity : expected);
        }
        // Hidden and shown again: still one animation, never a second start from the rest.
        dot->hide();
        // The clock has not moved since the last step, at a peak of the wave. A restart would show
        // the rest opacity here instead of 1.0.
        dot->show();
        QCOMPARE(dot->opacity(), reduced ? SimPulseDot::kRestOpacity : 1.0);
        // The driver is shared, so the test compares the count before and after instead of
        // expecting zero. Destroying the dot must take its one animation with it; under reduced
        // motion it had none to remove.
        const int running = ui::AnimationDriver::instance().runningCount();
        dot.reset();
        QCOMPARE(ui::AnimationDriver::instance().runningCount(), reduced ? running : running - 1);
    }

    void liveDotPlaysWhateverTheMotionSetting()
    {
        test::ManualAnimationClock clock;
        ui::ScopedReducedMotion motion(true);
        SimLiveDot dot(kPhone);
        // This dot runs from construction, without being shown, and ignores the reduced motion set
        // above; SimPulseDot does neither.
        QVERIFY(dot.isPulsing());
        QCOMPARE(dot.opacity(), SimLiveDot::kLowOpacity);
        clock.advance(600); // halfway up an ease-in-out: the middle
        // One way takes 1200 ms, from 0.4 up to 1.0, so 600 ms is the midpoint, 0.7. The tolerance
        // leaves room for the easing curve's arithmetic.
        QVERIFY(qAbs(dot.opacity() - 0.7) < 1e-3);
        clock.advance(600);
        QCOMPARE(dot.opacity(), 1.0);
        clock.advance(300); // easing out of the top: still above the linear value
        // 300 of 1200 ms is a quarter of the way down, where a straight line would read 1.0 - 0.6
        // * 0.25 = 0.85. The eased value must be higher because it leaves the top slowly.
        QVERIFY(dot.opacity() > 1.0 - 0.6 * 0.25);
        clock.advance(900);
        QCOMPARE(dot.opacity(), SimLiveDot::kLowOpacity);
        // Turning reduced motion on again ends every animation; the live dot goes on.
        ui::Motion::setReduced(false);
        ui::Motion::setReduced(true);
        QVERIFY(dot.isPulsing());
    }

    void linkButtonTurnsWhiteAndSlidesOnHover()
    {
        test::ManualAnimationClock clock;
        int taps = 0;
        SimLinkButton link(kPhone, QStringLiteral("Ver histórico"), [&taps] { ++taps; }, simhome::LinkPurple);
        link.show();
        QCOMPARE(link.cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(link.shownColor(), simhome::LinkPurple.color());
        hover(&link, true);
        // The colour changes at once, with no time passed on the clock; only the arrow is
        // animated, over 160 ms.
        QCOMPARE(link.shownColor(), QColor(Qt::white));
        clock.advance(80);
        // The full slide is a fifth of the scaled icon size, so it follows the screen width
        // instead of being a fixed number of pixels.
        const qreal full = kPhone.icon(16) / 5;
        QVERIFY(qAbs(link.arrowShift() - full / 2) < 1e-6); // linear
        clock.advance(80);
        QCOMPARE(link.arrowShift(), full);
        // Leaving restores the colour immediately too, while the arrow needs another 160 ms to
        // return to exactly zero.
        hover(&link, false);
        QCOMPARE(link.shownColor(), simhome::LinkPurple.color());
        clock.advance(160);
        QCOMPARE(link.arrowShift(), 0.0);
        // The margins take taps too.
        QTest::mouseClick(&link, Qt::LeftButton, {}, QPoint(1, 1));
        QCOMPARE(taps, 1);
    }

    void kitSampleSheet()
    {
        if (!test::snapshotsWanted())
            QSKIP("a picture for a person to look at, made only with KELVRA_SNAPSHOT_DIR");
        QWidget sheet;
        sheet.setStyleSheet(QStringLiteral("background:#121212"));
        auto *column = new QVBoxLayout(&sheet);
        // Widgets added to this layout become children of the sheet, which deletes them. The empty
        // action is needed for the link to appear beside its label.
        column->addWidget(new SimSectionHeader(kPhone, {.title = QStringLiteral("Em andamento"),
                                                        .subtitle = QStringLiteral("Continue de onde parou"),
                                                        .count = 2,
                                                        .icon = {0xE1A5},
                                                        .color = simhome::LightBlue,
                                                        .actionLabel = QStringLiteral("Ver tudo"),
                                                        .onAction = [] {}}));
        // This row has no parent yet. Its widgets are given to the sheet when addLayout attaches
        // the row to the column.
        auto *tags = new QHBoxLayout;
        tags->addWidget(new SimTag(kPhone, QStringLiteral("Ao vivo"), simhome::ScoreGood, std::nullopt, true));
        tags->addWidget(new SimTag(kPhone, QStringLiteral("Semanal"), simhome::Gold, ui::IconRef{0xE0A8}));
        tags->addWidget(new SimLiveDot(kPhone));
        tags->addStretch();
        column->addLayout(tags);
        auto *dials = new QHBoxLayout;
        // One score from each band: good, middling and poor.
        for (int score : {85, 55, 20})
            dials->addWidget(new SimScoreDial(score, 56));
        dials->addStretch();
        column->addLayout(dials);
        column->addWidget(new SimPanel(new SimLineText(QStringLiteral("Um painel do hub"), ui::font(ui::FontRole::BodyMedium), Qt::white),
                                       QMargins(16, 16, 16, 16)));
        // The same width that kPhone was built for, so the scaled sizes suit the sheet.
        sheet.resize(390, 320);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        test::saveSnapshot(&sheet, QStringLiteral("hub_kit_390"));
    }
};

// The class is declared in a .cpp file, so its moc output has to be included here, after the full
// definition.
KELVRA_TEST_CLASS(TestSimHomeKit)
#include "tst_sim_home_kit.moc"
