// The own profile's week cards and missions: the pulse's record and tone and its tick at
// the clamps, the next step's call to action by window width with its ink rule and its
// busy state, the missions summary and tiles read through their accessible names, and a
// claim over the local backend by the demo account (whose week the backend seeds).

#include "core/widgets/count_up_text.h"
#include "features/user/profile/controllers/profile_controller.h"
#include "features/user/profile/layout/profile_layout.h"
#include "features/user/profile/services/profile_page_service.h"
#include "features/user/profile/services/profile_showcase_service.h"
#include "features/user/profile/widgets/missions/mission_tile.h"
#include "features/user/profile/widgets/missions/missions_summary.h"
#include "features/user/profile/widgets/missions/weekly_missions_board.h"
#include "features/user/profile/widgets/pulse/next_step_card.h"
#include "features/user/profile/widgets/pulse/pulse_parts.h"
#include "features/user/profile/widgets/pulse/week_pulse_board.h"
#include "platform/system/haptics.h"
#include "profile_view_support.h"
#include "profile_world.h"
#include "support/coro_test.h"
#include "support/multi_test.h"
#include "support/snapshot.h"

#include <QScrollArea>
#include <QTest>

using namespace kelvra;
using namespace kelvra::test;

namespace {
// Stands in for the platform's haptics and counts selection clicks alone. The other two effects
// are swallowed, so a card that used one of them in place of a click would leave the count at
// zero.
struct CountedClicks final : system::Haptics {
    int clicks = 0;
    void mediumImpact() override {}
    void vibrate() override {}
    void selectionClick() override { ++clicks; }
};

// Builds a claim step in which the colour is the single variable, because the ink of the call to
// action is chosen from it. The other fields are fixed text, so two cards made here differ by
// colour alone.
ProfileNextStep sampleNextStep(const QColor &color)
{
    ProfileNextStep s;
    s.kind = NextStepKind::claim;
    s.label = QStringLiteral("RECOMPENSA PARADA");
    s.title = QStringLiteral("Você concluiu \"30 questões\"");
    s.body = QStringLiteral("São +40 XP esperando você resgatar.");
    s.action = QStringLiteral("Resgatar");
    s.icon = {0xE0E1};
    s.color = color;
    s.missionCode = QStringLiteral("questoes_30");
    return s;
}

// Builds a mission whose title is its code. Tiles put the title first in their accessible name, so
// a mission "m" reads "m, Faltam 18 questões" and the tables below can spell out the whole name.
WeeklyMission sampleMission(const QString &code, qint64 target, qint64 progress, bool claimed, const QString &trigger = {})
{
    WeeklyMission m;
    m.code = code;
    m.title = code;
    m.description = QStringLiteral("Uma missão.");
    // An empty trigger means answered questions. The table rows that pass "" therefore expect a
    // remainder counted in "questões", while "focus_seconds" yields hours and minutes.
    m.triggerType = trigger.isEmpty() ? QStringLiteral("questions_answered") : trigger;
    m.targetValue = target;
    m.progress = progress;
    m.xpReward = 40;
    // Completion is derived and never passed in, so a fixture cannot contradict itself. Progress 7
    // of 5 is completed, and a target of 0 is not, even though 0 >= 0 holds.
    m.isCompleted = target > 0 && progress >= target;
    m.isClaimed = claimed;
    return m;
}
} // namespace

// The cards here are built straight from values, with no session or controller. Each slot ending
// in _data fills the table for the slot of the same name, which Qt Test then runs once per row.
class TestProfileWeekCards : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The rows sit on both sides of the boundary: 300 against 300 is a record and 299 is not. With
    // no best yet, 40 counts as a record, but there is nothing to measure it against, so no bar is
    // built.
    void recordAndTone_data()
    {
        QTest::addColumn<qint64>("week");
        QTest::addColumn<qint64>("best");
        QTest::addColumn<bool>("record");
        QTest::addColumn<bool>("bar");
        QTest::newRow("empty week with a best") << qint64(0) << qint64(300) << false << true;
        QTest::newRow("at the best") << qint64(300) << qint64(300) << true << true;
        QTest::newRow("no best yet: record, no bar") << qint64(40) << qint64(0) << true << false;
        QTest::newRow("below the best") << qint64(299) << qint64(300) << false << true;
    }
    void recordAndTone()
    {
        QFETCH(qint64, week);
        QFETCH(qint64, best);
        QFETCH(bool, record);
        QFETCH(bool, bar);
        // Reduced motion lets the number and the bar be compared with their final values instead
        // of a frame of their animation.
        AppMotionScope reduced(true);
        // The fields are positional: this week, the days studied, last week and the best come
        // first. Swapping two of them still compiles, since they are all numbers; the 3 here is
        // what the days chip is checked for at the end.
        const ProfilePulse pulse{week, 3, 120, best, 90};
        WeekPulseBoard board(pulse, QColor(0xFF29B6F6), true);
        QCOMPARE(board.record(), record);
        QCOMPARE(board.tone(), record ? QColor(0xFFECC855) : QColor(0xFF29B6F6));
        // A bare surface supplies the ordinary border colour, so the check asks whether the board
        // departs from it rather than repeating a colour value. It must depart exactly when the
        // week is a record.
        QCOMPARE(board.borderColor() != ProfileSurface(nullptr).borderColor(), record);
        // The bar is null when there is no best, which is why the checks that dereference it
        // further down are guarded by the same column.
        QCOMPARE(board.recordBar() != nullptr, bar);
        showAndSettle(&board);
        QCOMPARE(board.number()->value(), double(week));
        if (bar) {
            // The expected fill comes from the pulse's own share, so this checks that the bar
            // paints what the model says without a second copy of the formula.
            QCOMPARE(board.recordBar()->fillShown(), pulse.weekProgress());
            QVERIFY(board.recordBar()->accessibleName().endsWith(QStringLiteral("seu recorde: ") + QString::number(best)));
        }
        auto *chip = board.findChild<PulseDaysChip *>();
        QCOMPARE(chip->filledDots(), 3);
        QCOMPARE(chip->text(), QStringLiteral("3 dias estudados"));
    }

    // On a bar 200 wide, 150 of 300 lands at 100 and the tick's left edge at 99, one less, as for
    // a mark 2 wide centred on its share. One of 300 gives 0.67 − 1, which is below zero and is
    // held at 0. Past the best the edge stops at 198, so that the mark still fits inside the bar.
    void tickAtTheClamps_data()
    {
        QTest::addColumn<qint64>("prev");
        QTest::addColumn<qint64>("best");
        QTest::addColumn<qreal>("left");
        QTest::newRow("half the best") << qint64(150) << qint64(300) << 99.0;
        QTest::newRow("a sliver: at the left edge") << qint64(1) << qint64(300) << 0.0;
        QTest::newRow("above the best: at the right end") << qint64(500) << qint64(300) << 198.0;
        QTest::newRow("no best") << qint64(50) << qint64(0) << 0.0;
    }
    void tickAtTheClamps()
    {
        QFETCH(qint64, prev);
        QFETCH(qint64, best);
        QFETCH(qreal, left);
        // The position is a static function of the pulse and a width, so it can be checked without
        // showing a bar.
        QCOMPARE(PulseRecordBar::tickLeft(ProfilePulse{10, 1, prev, best, 5}, 200), left);
        // Without a last week there is no tick and no «semana passada».
        PulseRecordBar none(ProfilePulse{10, 1, 0, 300, 5}, Qt::red);
        QVERIFY(!none.showsTick());
        QCOMPARE(none.accessibleName(), QStringLiteral("seu recorde: 300"));
    }

    // The two oranges are the pair to watch: they look alike, yet one takes dark ink and the other
    // white. A small shift in the rule that ctaInk applies shows up there first.
    void ctaInk_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<bool>("dark");
        QTest::newRow("gold") << QColor(0xFFECC855) << true;
        QTest::newRow("light orange") << QColor(0xFFFFA726) << true;
        QTest::newRow("deep orange") << QColor(0xFFFF9600) << false;
        QTest::newRow("green") << QColor(0xFF4CAF50) << false;
        QTest::newRow("purple") << QColor(0xFF8B45A3) << false;
    }
    void ctaInk()
    {
        QFETCH(QColor, color);
        QFETCH(bool, dark);
        QCOMPARE(NextStepCard::ctaInk(color), dark ? QColor(0xFF1A1A1A) : QColor(Qt::white));
    }

    // The pill from a 480-wide window, the chevron below it whatever the card's width; the
    // spinner while busy.
    void ctaByWindowWidth_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<bool>("busy");
        // The kind travels through the table as a plain int and is cast the same way in the
        // comparison, so the column does not depend on the enum type.
        QTest::addColumn<int>("kind");
        QTest::newRow("479") << 479 << false << int(NextStepCtaKind::chevron);
        QTest::newRow("480") << 480 << false << int(NextStepCtaKind::pill);
        QTest::newRow("1440") << 1440 << false << int(NextStepCtaKind::pill);
        // At this width an idle card shows the pill, so the row proves that the busy state wins
        // over the window's width.
        QTest::newRow("busy") << 1440 << true << int(NextStepCtaKind::spinner);
    }
    void ctaByWindowWidth()
    {
        QFETCH(int, window);
        QFETCH(bool, busy);
        QFETCH(int, kind);
        // The frame is the window, and the card is its child with a fixed width of 400. Between
        // the first two rows just the frame changes, from 479 to 480, so a card that measured
        // itself would give both the same answer.
        QWidget frame;
        frame.resize(window, 300);
        auto *card = new NextStepCard(sampleNextStep(QColor(0xFFECC855)), false, [] {}, busy, &frame);
        card->setGeometry(0, 0, 400, card->heightForWidth(400));
        // The frame is shown, not the card: a card shown by itself would be its own window and the
        // rule would see 400.
        showAndSettle(&frame);
        QCOMPARE(int(card->ctaKind()), kind);
    }

    // A tap clicks and reports once; while busy the press still shows, the tap does nothing.
    void tapAndBusy()
    {
        // With motion reduced the scale can be read right after the press and the release, without
        // waiting for it to travel.
        AppMotionScope reduced(true);
        // Declared before the seam and therefore destroyed after it, so the seam never refers to a
        // counter that is gone.
        CountedClicks clicks;
        system::ScopedSeam<system::Haptics> seam(clicks);
        for (const bool busy : {false, true}) {
            int taps = 0;
            NextStepCard card(sampleNextStep(QColor(0xFF8B45A3)), true, [&] { ++taps; }, busy);
            card.resize(600, card.heightForWidth(600));
            showAndSettle(&card);
            // Press and release are sent apart, because the pressed look exists just between them
            // and a single click would hide it.
            QTest::mousePress(&card, Qt::LeftButton, {}, card.rect().center());
            QVERIFY(card.isPressed());
            QCOMPARE(card.pressScale(), NextStepCard::kPressedScale);
            QTest::mouseRelease(&card, Qt::LeftButton, {}, card.rect().center());
            QCOMPARE(card.pressScale(), 1.0);
            QCOMPARE(taps, busy ? 0 : 1);
        }
        // The counter lives outside the loop and adds up both rounds: one click from the idle card
        // and none from the busy one. A count of 2 would mean that a busy card still clicks.
        QCOMPARE(clicks.clicks, 1);
    }
};

// The first three tests feed widgets with handmade missions. The last one runs the whole path,
// from a tap on a tile through the controller to the local backend and back to the page.
class TestProfileMissions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A week that ended two days ago reads the same as one that ends today, so a negative
    // difference never reaches the text. One day has its own singular form, hence the separate
    // row.
    void summary_data()
    {
        QTest::addColumn<int>("endIn");
        QTest::addColumn<QString>("text");
        QTest::newRow("ends today") << 0 << "2/3 · Último dia";
        QTest::newRow("ended") << -2 << "2/3 · Último dia";
        QTest::newRow("tomorrow") << 1 << "2/3 · Falta 1 dia";
        QTest::newRow("in four days") << 4 << "2/3 · Faltam 4 dias";
    }
    void summary()
    {
        QFETCH(int, endIn);
        QFETCH(QString, text);
        // The clock must be fixed before the end of the week is worked out, because that date is
        // counted from today's study day and the summary is read against the same clock.
        ScopedFixedClock clock(profileNow());
        WeeklyMissionsData data;
        data.weekEnd = QDateTime(StudyDay::today().addDays(endIn), QTime(23, 0));
        // Two completed (one of them claimed) and one open: the summary counts completed.
        data.missions = {sampleMission(QStringLiteral("a"), 5, 5, true), sampleMission(QStringLiteral("b"), 5, 7, false),
                         sampleMission(QStringLiteral("c"), 5, 1, false)};
        QCOMPARE(MissionsSummary(data).text(), text);
    }

    // The figures follow from the columns: 30 − 12 leaves 18 questions and 12/30 is 40%; 7200 −
    // 1800 leaves 5400 seconds, which is 1h 30min, and 1800/7200 is 25%. A target of 0 reads as
    // done, yet its percentage stays at 0, so no division by zero shows through.
    void tileStates_data()
    {
        QTest::addColumn<qint64>("target");
        QTest::addColumn<qint64>("progress");
        QTest::addColumn<bool>("claimed");
        QTest::addColumn<bool>("claiming");
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("percent");
        QTest::newRow("open") << qint64(30) << qint64(12) << false << false << "" << "m, Faltam 18 questões" << "40%";
        QTest::newRow("claimable") << qint64(30) << qint64(30) << false << false << "" << "m, Pronta para resgatar" << "100%";
        QTest::newRow("claiming") << qint64(30) << qint64(30) << false << true << "" << "m, Resgatando" << "100%";
        QTest::newRow("claimed") << qint64(30) << qint64(30) << true << false << "" << "m, Recompensa resgatada" << "100%";
        QTest::newRow("target 0") << qint64(0) << qint64(0) << false << false << "" << "m, Concluída" << "0%";
        QTest::newRow("focus, 1h 30min left") << qint64(7200) << qint64(1800) << false << false << "focus_seconds"
                                              << "m, Faltam 1h 30min" << "25%";
    }
    void tileStates()
    {
        QFETCH(qint64, target);
        QFETCH(qint64, progress);
        QFETCH(bool, claimed);
        QFETCH(bool, claiming);
        QFETCH(QString, trigger);
        QFETCH(QString, name);
        QFETCH(QString, percent);
        int claims = 0;
        MissionTile tile(sampleMission(QStringLiteral("m"), target, progress, claimed, trigger), QColor(0xFF8B45A3), claiming,
                         [&] { ++claims; });
        QCOMPARE(tile.accessibleName(), name);
        // The percentage is read through the static function, from the mission the tile holds, so
        // it covers the text and not the painting.
        QCOMPARE(MissionTile::percentText(tile.mission()), percent);
        // The claiming state is left out of this condition on purpose: the button stays in place
        // while a claim runs, and the tap below must then report nothing.
        QCOMPARE(tile.claimButton() != nullptr, progress >= target && target > 0 && !claimed);
        if (tile.claimButton()) {
            // The tile needs a size and must be shown before the tap, since the tap is aimed at
            // the button's centre.
            tile.resize(260, 186);
            showAndSettle(&tile);
            tapCentre(tile.claimButton());
            QCOMPARE(claims, claiming ? 0 : 1);
        }
    }

    // Narrow: 260 × 186 tiles in a sideways list; wide: rows of equal tiles.
    void layouts()
    {
        WeeklyMissionsData data;
        // Progress runs from 0 to 4 of 5, so no mission is completed and no tile has a claim
        // button that could change its look.
        for (int i = 0; i < 5; ++i)
            data.missions << sampleMission(QStringLiteral("m%1").arg(i), 5, i, false);
        // One description is longer than the rest, so tiles sized by their own content would come
        // out uneven and fail the checks below.
        data.missions[2].description = QStringLiteral("Uma descrição bem mais comprida que as outras, que ocupa duas linhas inteiras.");
        WeeklyMissionsBoard narrow(data, std::nullopt, Qt::magenta, false, {});
        narrow.resize(358, 300);
        showAndSettle(&narrow);
        for (MissionTile *t : narrow.tiles())
            QCOMPARE(t->size(), QSize(MissionTile::kNarrowWidth, MissionTile::kNarrowHeight));
        // QRect::right() is x + width − 1, hence the extra 1. A tile at 0 that is 260 wide has its
        // right at 259, and the next one starts at 260 plus the gap.
        QCOMPARE(narrow.tiles().at(1)->x() - narrow.tiles().at(0)->geometry().right() - 1, WeeklyMissionsBoard::kTileGap);
        WeeklyMissionsBoard wide(data, std::nullopt, Qt::magenta, true, {});
        wide.resize(1200, 400);
        showAndSettle(&wide);
        // Widths may differ by up to 2 px, which leaves room for a row that does not divide
        // evenly. Heights must match exactly.
        const QSize first = wide.tiles().front()->size();
        for (MissionTile *t : wide.tiles())
            QVERIFY2(std::abs(t->width() - first.width()) <= 2 && t->height() == first.height(),
                     qPrintable(QStringLiteral("%1x%2 against %3x%4").arg(t->width()).arg(t->height()).arg(first.width()).arg(first.height())));
        // A wide board too narrow for one row (the half of a 1280 window): four tiles in two
        // even rows, none below its least width, as tall as its row.
        data.missions.removeLast();
        WeeklyMissionsBoard half(data, std::nullopt, Qt::magenta, true, {});
        half.resize(650, 600);
        showAndSettle(&half);
        const QList<MissionTile *> t = half.tiles();
        for (MissionTile *tile : t)
            QVERIFY2(tile->width() >= MissionTile::kMinWideWidth, qPrintable(QString::number(tile->width())));
        // Tiles are listed in reading order, so 0 and 1 make the first row and 2 and 3 the second.
        // Comparing the y of each pair proves the two-by-two split.
        QCOMPARE(t[1]->y(), t[0]->y());
        QCOMPARE(t[3]->y(), t[2]->y());
        QVERIFY(t[2]->y() >= t[0]->geometry().bottom() + WeeklyMissionsBoard::kTileGap);
        QCOMPARE(t[1]->height(), t[0]->height());
        // Default data holds no missions, which must lead to the empty state and not to a board
        // without tiles.
        WeeklyMissionsBoard empty(WeeklyMissionsData{}, std::nullopt, Qt::magenta, true, {});
        QVERIFY(empty.isEmptyState());
    }

    // The demo account's seeded week over the local backend: «Resgatar» turns the tile
    // into «Recompensa resgatada» with the XP added; taps meanwhile send nothing more; a
    // second claim pays nothing.
    void claimOverTheBackend()
    {
        AppMotionScope reduced(true);
        ProfileWorld w;
        // The clock is fixed before the session starts, so sign-up, the loaded week and the page
        // all work from the same moment.
        w.clock = std::make_unique<ScopedFixedClock>(profileNow());
        QVERIFY(w.session.start());
        w.uid = w.session.signUp(QStringLiteral("ana.lima@kelvra.test"));
        QVERIFY(!w.uid.isEmpty() && w.describe(w.uid, QStringLiteral("ana.lima")) && w.holdProfile());
        // Both services are shared by the whole process, and a copy left by an earlier test would
        // stand in for what this account loads.
        ProfileShowcaseService::instance().clear();
        ProfilePageService::instance().clearCache();
        ProfileController c;
        auto load = runTask(c.loadOwnProfile(true));
        QVERIFY(load.finished() && !load.failed());
        QVERIFY(c.showcase() && c.showcase()->missions);
        QVERIFY(c.showcase()->week && c.showcase()->week->xp > 0);
        // Taken before the claim, as the XP afterwards is compared with this plus the tile's own
        // reward. The test thus does not depend on the seeded amounts.
        const qint64 before = c.showcase()->identity.xp;
        ProfileLayout layout(&c);
        layout.resize(390, 844);
        showAndSettle(&layout);
        QTRY_VERIFY(layout.findChild<WeeklyMissionsBoard *>());
        MissionTile *claimable = nullptr;
        for (MissionTile *t : layout.findChild<WeeklyMissionsBoard *>()->tiles())
            if (!claimable && t->claimButton())
                claimable = t;
        QVERIFY(claimable);
        // Code and reward are copied now, because the tile is not used again after the tap. The
        // board is looked up afresh and its tile found by the code.
        const QString code = claimable->mission().code;
        const qint64 reward = claimable->mission().xpReward;
        QVERIFY(claimable->accessibleName().endsWith(QStringLiteral("Pronta para resgatar")));
        saveSnapshot(layout.scrollArea()->widget(), QStringLiteral("profile_demo_own_390_before_claim"));
        // Opened after the page has loaded, so the count holds requests sent from here on.
        RequestLog log(w.session.backend());
        tapCentre(claimable->claimButton());
        // There is no wait in between: the code must be set within the tap itself, or a second tap
        // could slip in ahead of it.
        QCOMPARE(c.claimingCode(), std::optional<QString>(code));
        // Meanwhile the next-step card (the same claim) and any other tile send nothing.
        const auto busyCard = [&]() -> NextStepCard * {
            // The card is searched for on each call instead of being kept, so the helper still
            // works if the layout replaces it. Hidden cards are passed over because a tap needs a
            // visible one.
            for (NextStepCard *card : layout.findChildren<NextStepCard *>())
                if (card->isBusy() && card->isVisible())
                    return card;
            return nullptr;
        };
        // The card takes part only when the next step is this very claim. The step is decided
        // again here from the controller's data, so the test does not assume which mission was
        // seeded.
        if (c.showcase()->missions && ProfileNextStep::decide(c.breakdown(), *c.showcase()).missionCode == code) {
            QTRY_VERIFY(busyCard());
            tapCentre(busyCard());
        }
        for (MissionTile *t : layout.findChild<WeeklyMissionsBoard *>()->tiles())
            if (t->claimButton() && t->mission().code != code)
                tapCentre(t->claimButton());
        // An empty code marks the end of the claim. Counting requests or reading the XP sooner
        // would look at a claim still under way.
        QTRY_VERIFY(!c.claimingCode());
        QCOMPARE(log.count(QStringLiteral("claim_weekly_mission")), 1);
        QCOMPARE(c.showcase()->identity.xp, before + reward);
        QTRY_VERIFY(layout.findChild<WeeklyMissionsBoard *>());
        // Without this flag the loop would pass in silence if the claimed mission had vanished
        // from the board.
        bool seen = false;
        for (MissionTile *t : layout.findChild<WeeklyMissionsBoard *>()->tiles())
            if (t->mission().code == code) {
                seen = true;
                QCOMPARE(t->accessibleName(), code.isEmpty() ? QString() : t->mission().title + QStringLiteral(", Recompensa resgatada"));
            }
        QVERIFY(seen);
        saveSnapshot(layout.scrollArea()->widget(), QStringLiteral("profile_demo_own_390_after_claim"));
        if (snapshotsWanted()) {
            layout.resize(1440, 900);
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            saveSnapshot(layout.scrollArea()->widget(), QStringLiteral("profile_demo_own_1440"));
        }
        // A second claim of the same mission is refused and pays nothing.
        auto again = runTask(ProfilePageService::instance().claimMission(code));
        QVERIFY(again.finished() && !again.failed());
        // The call goes to the service directly, past the controller's own checks, so the answer
        // is the backend's. A refusal arrives as an ordinary reply with claimed false, not as a
        // failed task.
        QVERIFY(!again.value().claimed);
        QCOMPARE(again.value().xpGained, 0);
    }
};

// The moc include that follows is needed because these Q_OBJECT classes are declared in a source
// file and not in a header.
KELVRA_TEST_CLASS(TestProfileWeekCards)
KELVRA_TEST_CLASS(TestProfileMissions)
#include "tst_profile_missions.moc"
