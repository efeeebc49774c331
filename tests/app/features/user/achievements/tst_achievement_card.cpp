// The card's picture read from pixels: the progress bar drawn into it at full strength over
// a dimmed locked card, at the length of the progress, over a backdrop or none; a card bound
// again to other progress drawn anew (never the stale picture), and cards that show the same
// achievement sharing one picture of the list's store.

#include "achievements_test_support.h"
#include "core/app/app_fonts.h"
#include "features/user/achievements/achievement_card.h"
#include "features/user/achievements/achievement_cards_view.h"
#include "features/user/achievements/achievement_picture_cache.h"
#include "platform/ui/animation.h"
#include "platform/ui/tokens.h"
#include "support/multi_test.h"
#include "support/test_paths.h"

#include <QImage>
#include <QTest>

using namespace kelvra;
using namespace kelvra::test;

namespace {
constexpr int kCardWidth = 360;
// Where the bar starts: the glow's room and the padding, the 48 medallion and the gap.
constexpr int kBarLeft = ui::space::PaddingCard + 3 + 48 + ui::space::Gap;
constexpr int kBarRight = kCardWidth - ui::space::PaddingCard - 3;

Achievement lockedWithProgress(qint64 progress, qint64 requirement = 100)
{
    return achievementRow("barra", Json{{"icon_color_hex", "#FF0000"},
                                        {"requirement_value", requirement},
                                        {"progress_value", progress},
                                        {"trigger_type", "total_questions"}});
}

QImage shot(AchievementCard &card)
{
    ui::AnimationDriver::instance().finishAll(); // the bar stands grown
    return card.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// Pixels of the accent at full strength along the bar's middle line.
int fullRedRun(const QImage &image)
{
    const int y = image.height() - ui::space::PaddingCard - 3 - 3;
    int run = 0;
    for (int x = kBarLeft; x < kBarRight; ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
            ++run;
    }
    return run;
}
} // namespace

class TestAchievementCard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { (void)registerPackedFonts(buildDataPath()); }
    void barIsDrawnIntoThePicture_data();
    void barIsDrawnIntoThePicture();
    void pictureFollowsAChangeOfProgress();
    void cardsShowingTheSameShareOnePicture();
};

void TestAchievementCard::barIsDrawnIntoThePicture_data()
{
    QTest::addColumn<bool>("backdrop");
    QTest::addColumn<int>("progress");
    QTest::newRow("over the list's colour, a quarter") << true << 25;
    QTest::newRow("over the list's colour, three quarters") << true << 75;
    QTest::newRow("transparent, a quarter") << false << 25;
    QTest::newRow("transparent, three quarters") << false << 75;
}

void TestAchievementCard::barIsDrawnIntoThePicture()
{
    QFETCH(bool, backdrop);
    QFETCH(int, progress);
    AchievementCard card;
    if (backdrop)
        card.setBackdrop(ui::color::PageBackground.color());
    const Achievement a = lockedWithProgress(progress);
    card.setAchievement(a);
    card.resize(kCardWidth, AchievementCard::heightFor(a));
    QVERIFY(card.locked());
    const QImage image = shot(card);
    QCOMPARE(qAlpha(image.pixel(kCardWidth / 2, image.height() / 2)), 255);
    // The dimmed card leaves the bar's accent whole; the fill is as long as the progress
    // (the gradient's first stretch is a little lighter, hence the margin).
    const int track = kBarRight - kBarLeft;
    const int run = fullRedRun(image);
    QVERIFY2(std::abs(run - track * progress / 100) <= track / 8, qPrintable(QStringLiteral("%1 of %2").arg(run).arg(track)));
    QCOMPARE(card.drawnProgress(), progress / 100.0);
}

void TestAchievementCard::pictureFollowsAChangeOfProgress()
{
    AchievementCardPictures store(8 << 20);
    AchievementCard card;
    card.setBackdrop(ui::color::PageBackground.color());
    card.setPictureStore(&store);
    card.setAchievement(lockedWithProgress(20));
    card.resize(kCardWidth, AchievementCard::heightFor(lockedWithProgress(20)));
    const int before = fullRedRun(shot(card));
    // The same achievement with more progress (a reload): the stored picture of 20 % is not shown.
    card.setAchievement(lockedWithProgress(80));
    const int after = fullRedRun(shot(card));
    QVERIFY2(after > 3 * before, qPrintable(QStringLiteral("%1 then %2").arg(before).arg(after)));
    QVERIFY(card.accessibleDescription().contains(QStringLiteral("80%")));
    QCOMPARE(store.count(), 2);
    // Back to 20 %: the first picture again, from the store.
    card.setAchievement(lockedWithProgress(20));
    QCOMPARE(fullRedRun(shot(card)), before);
    QCOMPARE(store.count(), 2);
}

void TestAchievementCard::cardsShowingTheSameShareOnePicture()
{
    AchievementCardPictures store(8 << 20);
    const Achievement a = lockedWithProgress(40);
    const Achievement unlocked = achievementRow("outra", Json{{"is_unlocked", true}, {"unlocked_at", "2026-03-01T14:30:00Z"}, {"tier", 4}});
    std::vector<std::unique_ptr<AchievementCard>> cards;
    for (const Achievement *shown : {&a, &a, &unlocked}) {
        auto card = std::make_unique<AchievementCard>();
        card->setBackdrop(ui::color::PageBackground.color());
        card->setPictureStore(&store);
        card->setAchievement(*shown);
        card->resize(kCardWidth, AchievementCardsView::kCellHeight);
        cards.push_back(std::move(card));
    }
    const QImage first = shot(*cards[0]);
    QCOMPARE(shot(*cards[1]), first);
    QVERIFY(shot(*cards[2]) != first);
    QCOMPARE(store.count(), 2);
}

#include "tst_achievement_card.moc"
KELVRA_TEST_CLASS(TestAchievementCard)
