// The AI chat typed on the injected animation clock (a table of moments, leaving and
// coming back, reduced motion before and during typing), the room's bars at rest and
// settled, the phones' geometry for bounded and unbounded boxes and its clipping, the
// card stage's scaling, and the player card's number formats and position strip.

#include "features/user/presentation/stages/ai_chat_stage.h"
#include "features/user/presentation/stages/card_stage.h"
#include "features/user/presentation/stages/phones_stage.h"
#include "features/user/presentation/stages/ranking_line.h"
#include "features/user/presentation/stages/room_stage.h"
#include "features/user/presentation/stages/stage_palette.h"
#include "features/user/presentation/stages/stage_pulse_dot.h"
#include "core/widgets/player_card/player_card_widget.h"
#include "core/app/app_paths.h"
#include "platform/ui/fonts.h"
#include "presentation_test_support.h"
#include "support/manual_animation_clock.h"
#include "support/multi_test.h"
#include "support/paint_warnings.h"
#include "support/stage_harness.h"
#include "support/test_paths.h"

#include <QTest>

using namespace kelvra;
using stage::Bolha;
using Rank = PlayerCardWidget::RankEntry;

// Checks four presentation stages and the player card by comparing their state with worked-out
// values. Animated stages sit in a harness that forwards activation to setActive, while a manual
// clock moves time, so each moment is exact and repeatable. The geometry, number and rank tests
// mostly call static functions with table rows, which is why the list and card types are
// registered here for use as data columns. Reduced motion is app-wide state, so the chat tests set
// it through a scoped object that puts the old value back.
Q_DECLARE_METATYPE(QList<Bolha>)
Q_DECLARE_METATYPE(QList<Rank>)
Q_DECLARE_METATYPE(PlayerCardData)

namespace {
// The first n characters of the question; with a() for the answer, it lets the tables state a
// moment by its letter count instead of spelling out partial text.
QString q(int n)
{
    return AiChatStage::question().left(n);
}

QString a(int n)
{
    return AiChatStage::answer().left(n);
}

// Converts typing steps to milliseconds. A tick is 26 ms, as the 546 ms row shows: 21 * 26 = 546.
qint64 ticks(int n)
{
    return n * AiChatStage::kTick.count();
}
} // namespace

class TestAiRoomPhonesCardStages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void chatTypesOnTheClock_data();
    void chatTypesOnTheClock();
    void leavingEmptiesTheChatAndComingBackReplays();
    void reducedMotionShowsTheWholeConversation();
    void roomBarsAtRestFillingAndLeaving();
    void phonesGeometry_data();
    void phonesGeometry();
    void phonesAreClippedToTheStageBox();
    void cardScalesDownNeverUp_data();
    void cardScalesDownNeverUp();
    void compactNumbers_data();
    void compactNumbers();
    void rankStrip_data();
    void rankStrip();
};

void TestAiRoomPhonesCardStages::initTestCase()
{
    // The kit fonts must be loaded before any stage lays out or paints text, since sizes and
    // snapshots depend on them.
    QVERIFY(ui::loadKitFonts(kelvra::test::buildDataPath(u"fonts")));
    AppPaths::setDataFolder(kelvra::test::buildDataPath());
}

void TestAiRoomPhonesCardStages::init()
{
    // Runs again before every data row, so the guard covers each row's painting.
    test::failOnPaintWarnings();
}

void TestAiRoomPhonesCardStages::chatTypesOnTheClock_data()
{
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<QList<Bolha>>("bubbles");
    const int qn = int(AiChatStage::question().size());
    const int an = int(AiChatStage::answer().size());
    // The tick numbers below are derived from these lengths. The question ends at tick 42, a pause
    // of 14 ticks lasts to 56, and the 129 answer letters run from tick 57 to 185. Editing either
    // text means recomputing the rows.
    QCOMPARE(qn, 42);
    QCOMPARE(an, 129);
    QTest::newRow("start") << qint64(0) << QList<Bolha>{};
    // 13 ms already shows one letter: a started tick counts as a whole one.
    QTest::newRow("half a tick") << ticks(1) / 2 << QList<Bolha>{{q(1), true, true}};
    QTest::newRow("tick 21 (546 ms)") << ticks(21) << QList<Bolha>{{q(21), true, true}};
    // The typing flag drops on the same tick as the last letter, not one tick later.
    QTest::newRow("question done") << ticks(42) << QList<Bolha>{{q(42), true, false}};
    QTest::newRow("pause, tick 50") << ticks(50) << QList<Bolha>{{q(42), true, false}};
    QTest::newRow("pause ends, tick 56") << ticks(56) << QList<Bolha>{{q(42), true, false}};
    // The letter count is the tick minus 56, so tick 57 gives 1, tick 60 gives 4 and tick 184
    // gives 128.
    QTest::newRow("answer begins, tick 57") << ticks(57) << QList<Bolha>{{q(42), true, false}, {a(1), false, true}};
    QTest::newRow("tick 60") << ticks(60) << QList<Bolha>{{q(42), true, false}, {a(4), false, true}};
    QTest::newRow("tick 184") << ticks(184) << QList<Bolha>{{q(42), true, false}, {a(128), false, true}};
    QTest::newRow("end, 4.81 s") << ticks(185) << QList<Bolha>{{q(42), true, false}, {a(129), false, false}};
    QTest::newRow("long after") << qint64(20000) << QList<Bolha>{{q(42), true, false}, {a(129), false, false}};
}

void TestAiRoomPhonesCardStages::chatTypesOnTheClock()
{
    QFETCH(qint64, elapsed);
    QFETCH(QList<Bolha>, bubbles);
    test::ScopedAppReducedMotion motion(false);
    test::ManualAnimationClock clock;
    auto *chat = new AiChatStage(false);
    test::StageHarness harness(chat, {372, 420}, [chat](bool on) { chat->setActive(on); });
    // Built inactive, the chat stays empty until the harness activates it, so the elapsed time
    // counts from that activation.
    QVERIFY(chat->bubbles().isEmpty());
    harness.setActive(true);
    clock.advance(elapsed);
    QCOMPARE(chat->bubbles(), bubbles);
    harness.snapshot(QStringLiteral("stage-ai-%1").arg(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'))));
}

void TestAiRoomPhonesCardStages::leavingEmptiesTheChatAndComingBackReplays()
{
    test::ScopedAppReducedMotion motion(false);
    test::ManualAnimationClock clock;
    // Built active, so typing starts without a setActive call.
    auto *chat = new AiChatStage(true);
    test::StageHarness harness(chat, {372, 420}, [chat](bool on) { chat->setActive(on); });
    // At tick 100 the answer has 100 - 56 = 44 letters, so there is a half-typed text to throw
    // away.
    clock.advance(ticks(100)); // mid-answer
    QCOMPARE(chat->bubbles().size(), 2);
    harness.setActive(false);
    QVERIFY(chat->bubbles().isEmpty()); // at once, without a frame
    // Time keeps passing while the stage is inactive, to show that typing stopped and was not
    // merely hidden.
    clock.advance(ticks(50));
    QVERIFY(chat->bubbles().isEmpty());
    harness.setActive(true);
    QVERIFY(chat->bubbles().isEmpty());
    // 21 letters of the question prove a fresh start; resuming from tick 100 would show two
    // bubbles here.
    clock.advance(ticks(21));
    QCOMPARE(chat->bubbles(), (QList<Bolha>{{q(21), true, true}}));
    // A completed conversation stays while the slide is current.
    clock.advance(ticks(400));
    QCOMPARE(chat->bubbles().size(), 2);
    QVERIFY(!chat->bubbles().last().typing);
}

void TestAiRoomPhonesCardStages::reducedMotionShowsTheWholeConversation()
{
    const QList<Bolha> whole{{q(42), true, false}, {a(129), false, false}};
    test::ManualAnimationClock clock;
    {
        // Limited to this block so that the setting is restored before the second stage is built.
        test::ScopedAppReducedMotion motion(true);
        auto *chat = new AiChatStage(false);
        test::StageHarness harness(chat, {372, 420}, [chat](bool on) { chat->setActive(on); });
        harness.setActive(true);
        QCOMPARE(chat->bubbles(), whole); // no frame needed
        harness.setActive(false);
        QVERIFY(chat->bubbles().isEmpty());
    }
    // Must come before the stage, which is built active and would otherwise start under whatever
    // setting is in force.
    test::ScopedAppReducedMotion motion(false);
    auto *chat = new AiChatStage(true);
    test::StageHarness harness(chat, {372, 420}, [chat](bool on) { chat->setActive(on); });
    clock.advance(ticks(30));
    QCOMPARE(chat->bubbles(), (QList<Bolha>{{q(30), true, true}}));
    // Set directly, past the scoped object, whose destructor still restores the value it saved
    // before this test part. The clock does not move afterwards, so the whole text must appear
    // from the switch itself.
    AppMotion::setReduced(true); // switched on while it types
    QCOMPARE(chat->bubbles(), whole);
}

void TestAiRoomPhonesCardStages::roomBarsAtRestFillingAndLeaving()
{
    test::ManualAnimationClock clock;
    auto *room = new RoomStage(false);
    test::StageHarness harness(room, {372, 420}, [room](bool on) { room->setActive(on); });
    const QList<stage::RankingLine *> &lines = room->lines();
    QCOMPARE(lines.size(), 3);
    for (const stage::RankingLine *line : lines)
        QCOMPARE(line->fillFactor(), stage::RankingLine::kEmptyFactor);
    QCOMPARE(lines[0]->lineColor(), QColor(stage_palette::Gold));
    QCOMPARE(lines[1]->lineColor(), QColor(stage_palette::Brand));
    QCOMPARE(lines[0]->record().quem, CardStage::sampleCard().username); // the card's student leads

    harness.setActive(true);
    // The three bars end 90 ms apart, at 620, 710 and 800 ms, on targets of 0.92, 0.75 and 0.58.
    // Each advance below lands exactly on the next ending.
    clock.advance(620);
    QCOMPARE(lines[0]->fillFactor(), 0.92);
    QVERIFY(lines[1]->fillFactor() < 0.75);
    // Compares progress rather than length. Dividing by 0.75 gives the second bar's finished
    // share, and 0.58 times that is where the third would stand if it kept pace. With the second
    // at 0.72 the share is 0.96 and the limit 0.5568; the third may not be beyond it.
    QVERIFY(lines[2]->fillFactor() < lines[1]->fillFactor() / 0.75 * 0.58 + 1e-9);
    clock.advance(90);
    QCOMPARE(lines[1]->fillFactor(), 0.75);
    QVERIFY(lines[2]->fillFactor() < 0.58);
    clock.advance(90);
    QCOMPARE(lines[2]->fillFactor(), 0.58);
    harness.snapshot(QStringLiteral("stage-room-active"));

    // Leaving turns the bars back from where they stand; the next visit refills them.
    harness.setActive(false);
    // 800 ms is as long as the last bar needs to fill, and all three must be back at the empty
    // factor by then.
    clock.advance(800);
    for (const stage::RankingLine *line : lines)
        QCOMPARE(line->fillFactor(), stage::RankingLine::kEmptyFactor);
    harness.setActive(true);
    clock.advance(800);
    QCOMPARE(lines[2]->fillFactor(), 0.58);
    QVERIFY(room->liveDot()->pulsing());
}

// The rows fit one set of rules. The phone is the smaller of 0.4 times the width and 0.369 times
// the height, held between 88 and 236. Its height is the width / 0.45, the box is 2.22 phone
// widths by 1.06 phone heights, cut to the space given, and the card scale is the phone width /
// 200, held between 0.62 and 1.15.
void TestAiRoomPhonesCardStages::phonesGeometry_data()
{
    QTest::addColumn<qreal>("width");
    QTest::addColumn<qreal>("height");
    QTest::addColumn<qreal>("phone");
    QTest::addColumn<QSizeF>("box");
    QTest::addColumn<qreal>("cards");
    const qreal inf = PhonesStage::kUnbounded;
    // Height decides: 0.369 * 600 = 221.4 is below 0.4 * 800 = 320. The card scale is 221.4 / 200
    // = 1.107.
    QTest::newRow("800 x 600") << 800.0 << 600.0 << 221.4 << QSizeF(491.508, 1.06 * 221.4 / 0.45) << 1.107;
    // The phone stops shrinking at 88, which asks for a box of about 195 by 207, so the box is cut
    // to the space while the phone keeps its size.
    QTest::newRow("150 x 200, clipped") << 150.0 << 200.0 << 88.0 << QSizeF(150, 200) << 0.62;
    QTest::newRow("wide and short") << 2000.0 << 300.0 << 110.7 << QSizeF(2.22 * 110.7, 1.06 * 110.7 / 0.45) << 0.62;
    // Both limits bite: the phone stops at 236, and 236 / 200 = 1.18 is held to 1.15.
    QTest::newRow("huge") << 3000.0 << 3000.0 << 236.0 << QSizeF(2.22 * 236, 1.06 * 236 / 0.45) << 1.15;
    // Without a width the phone is a fixed 144, even though 600 of height would allow 221.4; the
    // last row gets the same result.
    QTest::newRow("unbounded width") << inf << 600.0 << 144.0 << QSizeF(2.22 * 144, 1.06 * 320) << 0.72;
    // With no height to limit it, width alone decides: 0.4 * 400 = 160, and the card scale is 0.8.
    QTest::newRow("unbounded height") << 400.0 << inf << 160.0 << QSizeF(355.2, 1.06 * 160 / 0.45) << 0.8;
    QTest::newRow("unbounded both") << inf << inf << 144.0 << QSizeF(2.22 * 144, 1.06 * 320) << 0.72;
}

void TestAiRoomPhonesCardStages::phonesGeometry()
{
    QFETCH(qreal, width);
    QFETCH(qreal, height);
    QFETCH(qreal, phone);
    QFETCH(QSizeF, box);
    QFETCH(qreal, cards);
    const PhonesStage::Geometry g = PhonesStage::geometryFor(width, height);
    QCOMPARE(g.phoneWidth, phone);
    QCOMPARE(g.phoneHeight, phone / 0.45);
    QCOMPARE(g.box.width(), box.width());
    QCOMPARE(g.box.height(), box.height());
    QCOMPARE(g.cardScale, cards);
}

void TestAiRoomPhonesCardStages::phonesAreClippedToTheStageBox()
{
    auto *phones = new PhonesStage;
    test::StageHarness harness(phones, {800, 600});
    const QRectF box = phones->stageBox();
    QCOMPARE(box.size(), PhonesStage::geometryFor(800, 600).box);
    QCOMPARE(box.center(), QPointF(400, 300));
    // The back phone at the left edge, the front one at the top right corner.
    QCOMPARE(phones->backPhoneRect().left(), box.left());
    QCOMPARE(phones->frontPhoneRect().topRight(), box.topRight());
    const QImage picture = harness.picture();
    harness.snapshot(QStringLiteral("stage-phones-800x600"));
    // A safe sample of plain backdrop: the box is about 492 by 522 centred in 800 by 600, so it
    // starts near (154, 39), well away from this corner.
    const QRgb backdrop = picture.pixel(0, 0);
    int inside = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) == backdrop)
                continue;
            // Shadows and glows stop at the stage box too.
            QVERIFY2(box.adjusted(-1, -1, 1, 1).contains(QPointF(x, y)), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            ++inside;
        }
    // Without this count a blank picture would pass the scan above, since it has no pixel outside
    // the box.
    QVERIFY(inside > box.width() * box.height() / 4); // the phones were drawn
    // A box narrower than the phones' reach: they are cut at its edges.
    harness.resize({150, 200});
    QCOMPARE(phones->stageBox(), QRectF(0, 0, 150, 200));
    // Turned, the phones reach past both side edges, where they are cut.
    const QImage cut = harness.picture();
    const auto inkInColumn = [&cut](int x) {
        for (int y = 0; y < cut.height(); ++y)
            if (cut.pixel(x, y) != cut.pixel(0, 0) || cut.pixel(x, y) != cut.pixel(cut.width() - 1, cut.height() - 1))
                return true;
        return false;
    };
    QVERIFY(inkInColumn(0));
    QVERIFY(inkInColumn(cut.width() - 1));
    harness.snapshot(QStringLiteral("stage-phones-150x200"));
}

// The scale is the smallest of width / 400, height / 640 and 1. For 200 x 400 that is 0.5 against
// 0.625, so width decides; for 600 x 320 it is 1.5 against 0.5, so height does. For 900 x 1000
// both ratios pass 1 and the card stays at full size.
void TestAiRoomPhonesCardStages::cardScalesDownNeverUp_data()
{
    QTest::addColumn<QSize>("box");
    QTest::addColumn<qreal>("scale");
    QTest::newRow("half") << QSize(200, 400) << 0.5;
    QTest::newRow("height bound") << QSize(600, 320) << 0.5;
    QTest::newRow("exact") << QSize(400, 640) << 1.0;
    QTest::newRow("roomy") << QSize(900, 1000) << 1.0;
}

void TestAiRoomPhonesCardStages::cardScalesDownNeverUp()
{
    QFETCH(QSize, box);
    QFETCH(qreal, scale);
    auto *stage = new CardStage;
    test::StageHarness harness(stage, box);
    // The card widget keeps its natural size in every box; the shrinking lives only in the fit, so
    // its inner layout does not change.
    QCOMPARE(stage->card()->size(), PlayerCardWidget::kSize);
    const ui::ScaledFit fit = stage->fit();
    QCOMPARE(fit.scale, scale);
    // Centred in the box.
    QCOMPARE(fit.offset.x() * 2 + 400 * scale, qreal(box.width()));
    // Twice the margin plus the scaled card must fill the box: for 200 x 400 the card is 320 high,
    // the offset 40, and 2 * 40 + 320 = 400.
    QCOMPARE(fit.offset.y() * 2 + 640 * scale, qreal(box.height()));
    harness.snapshot(QStringLiteral("stage-card-%1").arg(QString::fromLatin1(QTest::currentDataTag())));
}

void TestAiRoomPhonesCardStages::compactNumbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("0") << 0.0 << "0";
    QTest::newRow("999") << 999.0 << "999";
    // Below a thousand the fraction is cut, not rounded; rounding would show 1000 without its
    // unit.
    QTest::newRow("999.9 keeps the whole part") << 999.9 << "999";
    QTest::newRow("1000") << 1000.0 << "1,0 mil";
    // 1.25 is exact in binary, so a formatter that rounds ties to even would print 1,2. This row
    // pins the half going up.
    QTest::newRow("1250 rounds the half up") << 1250.0 << "1,3 mil";
    QTest::newRow("1500") << 1500.0 << "1,5 mil";
    QTest::newRow("24800") << 24800.0 << "24,8 mil";
    QTest::newRow("999949") << 999949.0 << "999,9 mil";
    // Rounded within thousands this would read 1000,0 mil, so the unit must be chosen with
    // rounding in mind. The row for 999949 is just below that switch.
    QTest::newRow("999999 moves on to millions") << 999999.0 << "1,0 mi";
    QTest::newRow("1000000") << 1000000.0 << "1,0 mi";
    QTest::newRow("2500000") << 2500000.0 << "2,5 mi";
}

void TestAiRoomPhonesCardStages::compactNumbers()
{
    QFETCH(double, value);
    QFETCH(QString, shown);
    QCOMPARE(PlayerCardWidget::formatCompact(value), shown);
}

// The strip holds at most two entries, taken in the order national, state, weekly focus,
// achievements. The level fills in when fewer than two of those are known, and it stands alone
// when none is.
void TestAiRoomPhonesCardStages::rankStrip_data()
{
    QTest::addColumn<PlayerCardData>("data");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("values");
    PlayerCardData bare;
    bare.level = 12;
    QTest::newRow("nothing known") << bare << QStringList{"NÍVEL"} << QStringList{"Nv. 12"};

    PlayerCardData both = bare;
    both.nationalXpRank = 120;
    both.stateXpRank = 4;
    both.stateCode = QStringLiteral("PE");
    both.stateName = QStringLiteral("Pernambuco");
    // Focus rank and achievements are set here to show that they are dropped once the two general
    // positions fill the strip.
    both.focusWeeklyNationalRank = 3;
    both.achievementsTotal = 40;
    QTest::newRow("national and state") << both << QStringList{"GERAL · BRASIL", "GERAL · PERNAMBUCO"} << QStringList{"#120", "#4"};

    PlayerCardData codeOnly = bare;
    codeOnly.stateXpRank = 9;
    // Given in lower case; the label must show it in capitals.
    codeOnly.stateCode = QStringLiteral("sp");
    QTest::newRow("state code without name") << codeOnly << QStringList{"GERAL · SP", "NÍVEL"} << QStringList{"#9", "Nv. 12"};

    PlayerCardData longName = bare;
    longName.stateXpRank = 3;
    longName.stateCode = QStringLiteral("RN");
    longName.stateName = QStringLiteral("Rio Grande do Norte");
    QTest::newRow("a long state name gives way to its code") << longName << QStringList{"GERAL · RN", "NÍVEL"}
                                                             << QStringList{"#3", "Nv. 12"};

    PlayerCardData stateless = bare;
    stateless.stateXpRank = 9;
    // The position is known, but there is no code or name to label it with, so the entry is left
    // out.
    QTest::newRow("state position without a state") << stateless << QStringList{"NÍVEL"} << QStringList{"Nv. 12"};

    PlayerCardData focus = bare;
    focus.focusWeeklyNationalRank = 7;
    focus.achievementsUnlocked = 12;
    focus.achievementsTotal = 40;
    QTest::newRow("weekly focus and achievements")
        << focus << QStringList{"FOCO NA SEMANA", "CONQUISTAS"} << QStringList{"#7", "12/40"};

    PlayerCardData zero = bare;
    zero.nationalXpRank = 0;
    zero.focusWeeklyNationalRank = 0;
    // Only the level remains, so a zero must neither appear as #0 nor use up one of the two
    // places.
    QTest::newRow("position 0 counts as none") << zero << QStringList{"NÍVEL"} << QStringList{"Nv. 12"};

    QTest::newRow("the sample student") << CardStage::sampleCard() << QStringList{"GERAL · PERNAMBUCO", "CONQUISTAS"}
                                        << QStringList{"#4", "41/100"};
}

void TestAiRoomPhonesCardStages::rankStrip()
{
    QFETCH(PlayerCardData, data);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, values);
    QStringList gotLabels;
    QStringList gotValues;
    // Labels and values are gathered in strip order, so a swapped pair fails as surely as a wrong
    // one.
    for (const Rank &r : PlayerCardWidget::rankEntries(data)) {
        gotLabels << r.label;
        gotValues << r.value;
    }
    QCOMPARE(gotLabels, labels);
    QCOMPARE(gotValues, values);
}

KELVRA_TEST_CLASS(TestAiRoomPhonesCardStages)
#include "tst_ai_room_phones_card_stages.moc"
