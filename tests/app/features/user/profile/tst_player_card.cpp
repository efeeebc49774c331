// The player card: the highlight rules as a table of records, the featured achievement, the
// controller over the local backend and its two errors, the painters' determinism and
// layers (with a small reference picture per skin), the banner's colours by tier, the
// entrance's transform, and the card screen's states with the 1200 × 1920 export through
// the save seam.

#include "core/user/models/user_profile.h"
#include "core/widgets/glow_card.h"
#include "core/widgets/player_card/card_backdrop_painter.h"
#include "core/widgets/player_card/card_highlight.h"
#include "features/user/profile/player_card/card_pack_entry.h"
#include "features/user/profile/player_card/player_card_controller.h"
#include "features/user/profile/player_card/player_card_entry_banner.h"
#include "features/user/profile/player_card/player_card_screen.h"
#include "core/auth/profile_links.h"
#include "core/qr/kelvra_qr_code.h"
#include "core/widgets/player_card/player_card_widget.h"
#include "platform/async/async.h"
#include "platform/system/save_file_dialog.h"
#include "platform/ui/tokens.h"
#include "profile_view_support.h"
#include "profile_world.h"
#include "support/event_wait.h"
#include "support/manual_animation_clock.h"
#include "support/multi_test.h"
#include "support/snapshot.h"
#include "support/test_paths.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvra;
using namespace kelvra::test;

// Follows a player card from its record to the exported picture. Small builders make records in
// which each test changes only the fields it is about; highlights are ranked from such a record
// alone, while the controller fills one from the local backend or from coroutine stubs. The
// painters draw into images whose pixels are then compared. The screen test joins these parts,
// holding the profile lookup behind a gate so that the loading, failed and ready views can be seen
// in turn. Declaring the metatype lets a whole record travel as a column of the highlight table.
Q_DECLARE_METATYPE(PlayerCardData)

namespace {

// The base record of the highlight table: it earns nothing but the fallback highlight, so whatever
// else a row earns comes from the fields that row sets. Giving it a streak or a rank here would
// shift the counts of the whole table.
PlayerCardData newcomer()
{
    PlayerCardData d;
    d.userId = QStringLiteral("u1");
    d.name = QStringLiteral("Bia Souza");
    d.username = QStringLiteral("bia");
    d.level = 1;
    d.tier = LeagueTier::bronze;
    return d;
}

// The name doubles as the id, which is what the featured cases compare. Passing nullopt for the
// time makes an achievement that is unlocked without a known moment, a case the choice of the
// featured one has to handle.
Achievement unlocked(const char *name, qint64 reward, std::optional<QDateTime> at)
{
    Achievement a;
    a.id = QString::fromLatin1(name);
    a.name = QString::fromLatin1(name);
    a.xpReward = reward;
    a.isUnlocked = true;
    a.unlockedAt = std::move(at);
    return a;
}

QImage paintedBackdrop(LeagueTier tier, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A QImage made from a size holds uninitialised pixels; without the fill, two paintings of one
    // skin could differ wherever the painter leaves something translucent.
    image.fill(Qt::transparent);
    QPainter p(&image);
    CardBackdropPainter{&LeagueSkin::of(tier)}.paint(p, QSizeF(size));
    return image;
}

// The greatest difference of one channel between two pictures of one size.
int greatestDifference(const QImage &a, const QImage &b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb pa = a.pixel(x, y);
            const QRgb pb = b.pixel(x, y);
            // Takes the largest single difference, not a sum: a pixel off by 2 in red and 5 in
            // blue counts as 5. Alpha counts like a colour.
            worst = std::max({worst, std::abs(qRed(pa) - qRed(pb)), std::abs(qGreen(pa) - qGreen(pb)),
                              std::abs(qBlue(pa) - qBlue(pb)), std::abs(qAlpha(pa) - qAlpha(pb))});
        }
    return worst;
}

const char *skinName(LeagueTier tier)
{
    // Indexed by the tier's value, so the order must follow the enum and a new tier needs an entry
    // here. The names are part of the reference file names, so changing one detaches its picture.
    static const char *names[] = {"bronze", "prata", "ouro", "platina", "diamante", "mestre"};
    return names[int(tier)];
}

// 280 correct of 320 answered gives the 87.5 accuracy checked after loading, and level 12 gives
// the ouro tier.
UserProfile sampleProfile()
{
    UserProfile p;
    p.userId = QStringLiteral("u-card");
    p.name = QStringLiteral("Caio Lima");
    p.username = QStringLiteral("caio.lima");
    p.level = 12;
    p.xp = 3100;
    p.currentStreak = 9;
    p.longestStreak = 40;
    p.totalQuestionsAnswered = 320;
    p.correctAnswers = 280;
    p.stateCode = QStringLiteral("PE");
    return p;
}

// Stands in for the lookups with coroutines that end at once. Only the state XP rank (4) and the
// national focus rank (2) have values, and they differ, so a rank stored in the wrong field is
// noticed.
PlayerCardController::Sources stubSources(std::optional<UserProfile> profile, bool failingCatalogue = false)
{
    PlayerCardController::Sources s;
    // The capture lives in the lambda object and not in the coroutine's frame, so the Sources must
    // outlive a task started from them.
    s.profile = [profile]() -> QCoro::Task<std::optional<UserProfile>> { co_return profile; };
    s.nationalXp = []() -> QCoro::Task<std::optional<int>> { co_return std::nullopt; };
    s.stateXp = [](QString) -> QCoro::Task<std::optional<int>> { co_return 4; };
    s.focusNational = []() -> QCoro::Task<std::optional<int>> { co_return 2; };
    s.focusState = [](std::optional<QString>) -> QCoro::Task<std::optional<int>> { co_return std::nullopt; };
    s.achievements = [failingCatalogue]() -> QCoro::Task<std::vector<Achievement>> {
        // Thrown inside a coroutine, the exception is kept in the task and comes out where the
        // task is awaited, not at the call.
        if (failingCatalogue)
            throw std::runtime_error("catálogo fora do ar");
        co_return std::vector<Achievement>{unlocked("a", 100, std::nullopt)};
    };
    return s;
}

} // namespace

class TestPlayerCard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // record: what differs from a newcomer; then the label and weight of the pick, and how
    // many highlights the record earns in all (the fallback included).
    void highlights_data()
    {
        QTest::addColumn<PlayerCardData>("data");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("weight");
        QTest::addColumn<int>("earned");
        const PlayerCardData base = newcomer();
        QTest::newRow("a newcomer") << base << "Construindo a jornada olímpica" << -1 << 1;
        // Each row changes its own copy of the base, so nothing set for one row reaches the next.
        auto with = [&](auto change) {
            PlayerCardData d = base;
            change(d);
            return d;
        };
        // Rank 1 weighs 1000 and must beat even a streak of 200 days, which still counts among the
        // earned highlights.
        QTest::newRow("national first") << with([](PlayerCardData &d) { d.nationalXpRank = 1; d.currentStreak = 200; })
                                        << "#1 do Brasil no Kelvra" << 1000 << 4;
        QTest::newRow("national 101") << with([](PlayerCardData &d) { d.nationalXpRank = 101; })
                                      << "#101 no ranking nacional de XP" << 590 << 2;
        // The weight falls as the rank gets worse: 1000 for #1, 590 for #101, 420 here.
        QTest::newRow("national 1800") << with([](PlayerCardData &d) { d.nationalXpRank = 1800; })
                                       << "#1800 no ranking nacional de XP" << 420 << 2;
        // A rank of 0 is a value that is present but no position, so it must be treated like no
        // rank at all.
        QTest::newRow("national 0 is silent") << with([](PlayerCardData &d) { d.nationalXpRank = 0; })
                                              << "Construindo a jornada olímpica" << -1 << 1;
        // Weights alone cannot settle this row. The state rank has to come first among equals,
        // which a sort that does not keep the order of equal entries could break.
        QTest::newRow("state 11 before a streak of 100, both 640")
            << with([](PlayerCardData &d) { d.stateXpRank = 11; d.stateName = QStringLiteral("Bahia"); d.currentStreak = 100; })
            << "#11 de Bahia em XP" << 640 << 4;
        // Rank 11 above still earns a highlight and 26 does not; even a known state name would not
        // be needed to see that, since only the fallback is left.
        QTest::newRow("state 26 is silent") << with([](PlayerCardData &d) { d.stateXpRank = 26; })
                                            << "Construindo a jornada olímpica" << -1 << 1;
        QTest::newRow("state place falls back to the code")
            << with([](PlayerCardData &d) { d.stateXpRank = 2; d.stateCode = QStringLiteral("BA"); })
            << "#2 no Pódio de BA" << 820 << 2;
        QTest::newRow("state place without either") << with([](PlayerCardData &d) { d.focusWeeklyStateRank = 1; })
                                                    << "#1 de no estado em foco esta semana" << 730 << 2;
        QTest::newRow("focus national 3") << with([](PlayerCardData &d) { d.focusWeeklyNationalRank = 3; })
                                          << "#3 no Pódio de foco do Brasil" << 810 << 2;
        QTest::newRow("focus national 26 is silent") << with([](PlayerCardData &d) { d.focusWeeklyNationalRank = 26; })
                                                     << "Construindo a jornada olímpica" << -1 << 1;
        // Another tie, settled in favour of the streak.
        QTest::newRow("a streak of 7 before 500 answers, both 280")
            << with([](PlayerCardData &d) { d.currentStreak = 7; d.questionsAnswered = 500; })
            << "Ofensiva de 7 dias seguidos" << 280 << 4;
        // A streak of one day has wording of its own and earns one highlight besides the fallback,
        // where the longer streak of 40 below earns two.
        QTest::newRow("a streak of exactly 1") << with([](PlayerCardData &d) { d.currentStreak = 1; d.longestStreak = 1; })
                                               << "Ofensiva iniciada hoje" << 70 << 2;
        // One answer short of 100: the label drops the number of questions, and the weight is 360
        // although the accuracy is better than in the next row, which gets 460.
        QTest::newRow("95% of 99 falls to the 85 row") << with([](PlayerCardData &d) { d.accuracy = 95; d.questionsAnswered = 99; })
                                                       << "95% de precisão" << 360 << 2;
        QTest::newRow("92.6% of 100 rounds up") << with([](PlayerCardData &d) { d.accuracy = 92.6; d.questionsAnswered = 100; })
                                                << "93% de acerto em 100 questões" << 460 << 2;
        // The label groups thousands with a dot, as Portuguese does, whatever the locale of the
        // machine running the test.
        QTest::newRow("1500 answers, grouped") << with([](PlayerCardData &d) { d.questionsAnswered = 1500; })
                                               << "1.500 questões resolvidas" << 400 << 2;
        QTest::newRow("650 answers") << with([](PlayerCardData &d) { d.questionsAnswered = 650; })
                                     << "650 questões resolvidas" << 280 << 2;
        // 0 of 0 also satisfies "unlocked equals total", so the total must be checked first or a
        // student without a catalogue would be praised for completing it.
        QTest::newRow("an empty catalogue has no collection")
            << with([](PlayerCardData &d) { d.achievementsTotal = 0; d.achievementsUnlocked = 0; })
            << "Construindo a jornada olímpica" << -1 << 1;
        QTest::newRow("all unlocked") << with([](PlayerCardData &d) { d.achievementsTotal = 3; d.achievementsUnlocked = 3; })
                                      << "Todas as 3 conquistas desbloqueadas" << 560 << 2;
        // The three earned are the fallback and two more; a separate highlight for the best streak
        // would make it four.
        QTest::newRow("longest equal to current: no best streak")
            << with([](PlayerCardData &d) { d.currentStreak = 40; d.longestStreak = 40; }) << "Ofensiva de 40 dias seguidos" << 480
            << 3;
        // The last day counted in months: 364 days read as 12 months with weight 60, and one day
        // more switches to the wording in years with weight 80.
        QTest::newRow("364 days") << with([](PlayerCardData &d) { d.daysSinceJoin = 364; }) << "12 meses no Kelvra" << 60 << 2;
        QTest::newRow("365 days") << with([](PlayerCardData &d) { d.daysSinceJoin = 365; }) << "Mais de 1 ano no Kelvra" << 80 << 2;
        QTest::newRow("mestre") << with([](PlayerCardData &d) { d.level = 52; d.tier = LeagueTier::mestre; })
                                << "Liga Mestre · Nível 52" << 660 << 4;
        // The label is the achievement's own name, with nothing added to it.
        QTest::newRow("a rare achievement")
            << with([](PlayerCardData &d) { d.topAchievement = unlocked("Maratonista", 500, std::nullopt); }) << "Maratonista"
            << 440 << 2;
    }
    void highlights()
    {
        QFETCH(PlayerCardData, data);
        QFETCH(QString, label);
        QFETCH(int, weight);
        QFETCH(int, earned);
        // The ranked list and the pick are both taken from the same record: the list shows how
        // many highlights were earned, the pick which one the card would display.
        const QList<CardHighlight> ranked = CardHighlight::rank(data);
        QCOMPARE(ranked.size(), earned);
        QCOMPARE(CardHighlight::pick(data).label, label);
        QCOMPARE(CardHighlight::pick(data).weight, weight);
        // The fallback weighs -1 and closes the list for every record in the table, so the list is
        // not empty even for a newcomer.
        QCOMPARE(ranked.last().label, QStringLiteral("Construindo a jornada olímpica"));
        // Compares neighbours, starting at 1 so that i - 1 exists. Equal weights are allowed, as
        // the tie rows need.
        for (qsizetype i = 1; i < ranked.size(); ++i)
            QVERIFY(ranked[i - 1].weight >= ranked[i].weight);
    }

    // Shows the order of the rules: a higher reward wins first, then a later unlock, with a known
    // time ahead of none; on a full tie the earlier entry in the catalogue stays.
    void theFeaturedAchievement()
    {
        const QDateTime march(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
        struct Case {
            const char *what;
            std::vector<Achievement> catalogue;
            QString featured; // empty: none
        };
        // It has the highest reward of all the cases and a time as well, so only the cleared flag
        // can keep it from being featured.
        Achievement locked = unlocked("trancada", 900, march);
        locked.isUnlocked = false;
        const std::vector<Case> cases{
            {"nothing unlocked", {locked}, {}},
            {"the higher reward", {unlocked("a", 100, march.addDays(5)), unlocked("b", 200, march)}, QStringLiteral("b")},
            {"equal rewards: the later unlock", {unlocked("a", 100, march), unlocked("b", 100, march.addDays(1))}, QStringLiteral("b")},
            {"a time beats none", {unlocked("a", 100, std::nullopt), unlocked("b", 100, march)}, QStringLiteral("b")},
            {"equal times keep the first", {unlocked("a", 100, march), unlocked("b", 100, march)}, QStringLiteral("a")},
            {"no times keep the first", {unlocked("a", 100, std::nullopt), unlocked("b", 100, std::nullopt)}, QStringLiteral("a")},
        };
        for (const Case &c : cases) {
            const auto got = PlayerCardController::featured(c.catalogue);
            // An empty id in the case means that nothing may be featured, hence the negation. The
            // case's text is the failure message, since the loop does not name the row.
            QVERIFY2(got.has_value() == !c.featured.isEmpty(), c.what);
            if (got)
                QCOMPARE(got->id, c.featured);
        }
    }

    // Over the local backend: the profile, no cached boards, the real catalogue.
    void theControllerAssemblesTheCard()
    {
        // No other students are made; the signed-in one is alone in the backend.
        ProfileWorld w;
        QVERIFY(w.start(0));
        PlayerCardController controller;
        // A new controller already reports loading before load() is called, so a screen built on
        // it has no blank first state.
        QVERIFY(controller.isLoading());
        QSignalSpy changes(&controller, &PlayerCardController::changed);
        QVERIFY(runTask(controller.load()).finished());
        QVERIFY(!controller.isLoading());
        QVERIFY2(!controller.error(), qPrintable(controller.error().value_or(QString())));
        // Must come before the dereference below: QVERIFY leaves the test when there is no record.
        QVERIFY(controller.data());
        const PlayerCardData &d = *controller.data();
        QCOMPARE(d.username, QStringLiteral("eu_mesmo"));
        QCOMPARE(d.stateCode, QStringLiteral("SP"));
        // The profile holds only the code SP; the name is worked out from it on the way to the
        // card.
        QCOMPARE(d.stateName, QStringLiteral("São Paulo"));
        // Boards that are not cached leave the ranks unset rather than 0 or an error.
        QVERIFY(!d.nationalXpRank && !d.stateXpRank && !d.focusWeeklyNationalRank && !d.focusWeeklyStateRank);
        QVERIFY(d.achievementsTotal > 0);
        // The catalogue is there but nothing in it is unlocked, so there is a total to show and no
        // achievement to feature.
        QCOMPARE(d.achievementsUnlocked, 0);
        QVERIFY(!d.topAchievement);
        QCOMPARE(d.tier, tierForLevel(d.level));
        QCOMPARE(changes.count(), 2); // the start and the end
    }

    void theControllersErrors()
    {
        {
            // A lookup that ends normally with no profile has a message of its own, apart from the
            // one for a lookup that throws.
            PlayerCardController controller(stubSources(std::nullopt));
            QVERIFY(runTask(controller.load()).finished());
            QCOMPARE(controller.error(), QString::fromUtf8(PlayerCardController::kNoProfile));
            QVERIFY(!controller.data());
        }
        PlayerCardController controller(stubSources(sampleProfile()));
        QVERIFY(runTask(controller.load()).finished());
        QVERIFY(controller.data());
        QCOMPARE(controller.data()->accuracy, 87.5);
        QCOMPARE(controller.data()->stateXpRank, 4);
        QCOMPARE(controller.data()->focusWeeklyNationalRank, 2);
        // The profile carries no tier; it follows from level 12, which lies between the 10 and 18
        // of the banner table.
        QCOMPARE(controller.data()->tier, LeagueTier::ouro);
        // A lookup that fails fails the load; the record held stays.
        PlayerCardController failing(stubSources(sampleProfile(), true));
        QVERIFY(runTask(failing.load()).finished());
        // The user sees the fixed message, not the text of the exception.
        QCOMPARE(failing.error(), QString::fromUtf8(PlayerCardController::kUnexpected));
        // This controller had no earlier record to keep, so it has none after the failure.
        QVERIFY(!failing.data());
        QVERIFY(!failing.isLoading());
    }

    // Painting a skin twice gives the same picture; the picture matches its reference.
    void backdropsAreDeterministicAndMatchTheirReferences()
    {
        const QSize size(99, 159);
        for (int t = 0; t <= int(LeagueTier::mestre); ++t) {
            const auto tier = LeagueTier(t);
            const QImage first = paintedBackdrop(tier, size);
            // Exact equality here, with no tolerance: two paintings in one process must agree in
            // every pixel.
            QCOMPARE(first, paintedBackdrop(tier, size));
            const QString reference = testDataPath(QStringLiteral("profile/backdrop_%1.png").arg(skinName(tier)));
            // With the variable set, the pictures are written instead of compared, so such a run
            // proves only that painting is repeatable.
            if (qEnvironmentVariableIsSet("KELVRA_WRITE_REFERENCES")) {
                QVERIFY(first.save(reference));
                continue;
            }
            const QImage expected(reference);
            // A missing or unreadable reference loads as a null image; the message then gives its
            // path.
            QVERIFY2(!expected.isNull(), qPrintable(reference));
            QCOMPARE(expected.size(), size);
            // Both sides are brought to the same unpremultiplied format first. Up to 3 levels per
            // channel may differ, which leaves room for small rounding differences in drawing.
            QVERIFY2(greatestDifference(first.convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32)) <= 3,
                     skinName(tier));
        }
    }

    // The film only on the elite skins; the grid's major lines on the left and top edges; a
    // paint offset inside a larger picture leaves everything outside its box untouched.
    void backdropLayers()
    {
        const QSize size(200, 320);
        CardBackdropPainter plain{&LeagueSkin::of(LeagueTier::ouro)};
        QImage a(size, QImage::Format_ARGB32_Premultiplied);
        a.fill(Qt::transparent);
        // Both pictures start from the same transparent pixels; painting detaches the copy, so the
        // film is the only thing that can set them apart.
        QImage b = a;
        {
            QPainter p(&a);
            plain.paint(p, QSizeF(size));
        }
        {
            QPainter p(&b);
            plain.paint(p, QSizeF(size));
            // The film is laid over a finished backdrop as a step of its own, here on a skin that
            // is not elite, so it does not look at the skin.
            CardBackdropPainter::holographic(p, QSizeF(size));
        }
        QVERIFY(a != b); // the film shows where it is drawn
        QVERIFY(LeagueSkin::of(LeagueTier::diamante).elite && LeagueSkin::of(LeagueTier::mestre).elite);
        for (LeagueTier t : {LeagueTier::bronze, LeagueTier::prata, LeagueTier::ouro, LeagueTier::platina})
            QVERIFY(!LeagueSkin::of(t).elite);

        // The grid alone: x = 0 and y = 0 carry the major line.
        QImage grid(size, QImage::Format_ARGB32_Premultiplied);
        grid.fill(Qt::transparent);
        {
            QPainter p(&grid);
            p.setRenderHint(QPainter::Antialiasing);
            // Calls the motif on its own, because the backdrop's other layers would hide the faint
            // difference between line strengths.
            CardBackdropPainter{&LeagueSkin::of(LeagueTier::bronze)}.motif(p, QSizeF(size));
        }
        // Both points lie on one row, so only the column differs: the line at x = 0 has to be
        // stronger than what is at x = 20.
        QVERIFY(qAlpha(grid.pixel(0, 150)) > qAlpha(grid.pixel(20, 150)));
        QVERIFY(qAlpha(grid.pixel(150, 0)) > qAlpha(grid.pixel(150, 20)));

        QImage big(QSize(400, 520), QImage::Format_ARGB32_Premultiplied);
        big.fill(Qt::transparent);
        {
            QPainter p(&big);
            // The 200 × 320 box now covers x from 100 to 299 and y from 100 to 419; the points
            // below sit just outside each side.
            p.translate(100, 100);
            CardBackdropPainter{&LeagueSkin::of(LeagueTier::platina)}.paint(p, QSizeF(size));
        }
        for (const QPoint at : {QPoint(99, 150), QPoint(301, 150), QPoint(150, 99), QPoint(150, 421), QPoint(5, 5)})
            QCOMPARE(qAlpha(big.pixel(at)), 0);
        // Without paint inside the box, the zeros outside it would prove nothing.
        QVERIFY(qAlpha(big.pixel(150, 200)) > 0);
    }

    // The halo's ring follows the shorter side: ticks at the left and right ends of it.
    void theHaloUsesTheShorterSide()
    {
        QImage wide(QSize(300, 100), QImage::Format_ARGB32_Premultiplied);
        wide.fill(Qt::transparent);
        {
            QPainter p(&wide);
            CardHaloPainter{QColor(Qt::white)}.paint(p, QSizeF(wide.size()));
        }
        // r is 48, which puts the side ticks at x = 198 and x = 102. A ring sized by the width of
        // 300 would leave both points bare.
        const int r = 100 / 2 - 2;
        QVERIFY(qAlpha(wide.pixel(150 + r, 50)) > 200);
        QVERIFY(qAlpha(wide.pixel(150 - r, 50)) > 200);
        QCOMPARE(qAlpha(wide.pixel(150, 50 - r)), 0); // the gap at the top
        // Still inside the picture, but 130 px from the centre and so well outside the ring.
        QCOMPARE(qAlpha(wide.pixel(280, 50)), 0);
        QVERIFY(!CardHaloPainter{QColor(Qt::white)}.shouldRepaint(CardHaloPainter{QColor(Qt::white)}));
    }

    void theBannerByTier_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("eyebrow");
        QTest::addColumn<bool>("darkText");
        // Levels 4 and 5 lie on the two sides of the first boundary, so an off-by-one in the level
        // rule changes the eyebrow. Text is white on bronze and mestre and dark on the four tiers
        // between.
        QTest::newRow("level 4") << 4 << "LIGA BRONZE" << false;
        QTest::newRow("level 5") << 5 << "LIGA PRATA" << true;
        QTest::newRow("level 10") << 10 << "LIGA OURO" << true;
        QTest::newRow("level 18") << 18 << "LIGA PLATINA" << true;
        QTest::newRow("level 30") << 30 << "LIGA DIAMANTE" << true;
        QTest::newRow("level 50") << 50 << "LIGA MESTRE" << false;
    }
    void theBannerByTier()
    {
        QFETCH(int, level);
        QFETCH(QString, eyebrow);
        QFETCH(bool, darkText);
        // Declared before the window, so the counter outlives the banner whose callback holds a
        // reference to it.
        int opened = 0;
        QWidget window;
        window.resize(390, 200);
        auto *banner = new PlayerCardEntryBanner(level, false, [&opened] { ++opened; }, &window);
        // No layout manages the window, so the banner is placed by hand: 390 less 16 on each side
        // is 358, and the height is asked for that width.
        banner->setGeometry(16, 16, 358, banner->heightForWidth(358));
        showAndSettle(&window);
        QCOMPARE(banner->eyebrow(), eyebrow);
        QCOMPARE(banner->body(), QStringLiteral("Nível %1. Veja como ela está e compartilhe.").arg(level));
        QCOMPARE(banner->foreground(), darkText ? QColor::fromRgba(0xFF1A1A1A) : QColor(Qt::white));
        // The tap goes to the inner card, and the count below must be exactly 1: a click handled
        // by both card and banner would give 2.
        tapCentre(banner->card());
        QCOMPARE(opened, 1);
        saveSnapshot(&window, QStringLiteral("card_banner_%1").arg(level));
    }

    void theEntranceTransform()
    {
        const CardPackEntry::Frame start = CardPackEntry::frameAt(0);
        QCOMPARE(start.turn, -2.2);
        QCOMPARE(start.scale, 0.08);
        QCOMPARE(start.opacity, 0.0);
        const CardPackEntry::Frame end = CardPackEntry::frameAt(1);
        // At the end no trace of the turn or scale may remain, or the resting card would be drawn
        // slightly off.
        QVERIFY(CardPackEntry::transformFor(end, QSizeF(400, 640)).isIdentity());
        // The fade is done by 350 of the 1,100 ms.
        QCOMPARE(CardPackEntry::frameAt(350.0 / 1100).opacity, 1.0);
        // Midway the card turns about its vertical centre line: the centre stays, the sides
        // foreshorten unevenly under the perspective.
        const CardPackEntry::Frame mid{-0.25, 1, 1};
        const QTransform t = CardPackEntry::transformFor(mid, QSizeF(400, 640));
        // A flat rotation or scale would be affine; the perspective makes the transform
        // projective.
        QVERIFY(t.isAffine() == false);
        QCOMPARE(t.map(QPointF(200, 320)), QPointF(200, 320));
        const QPointF left = t.map(QPointF(0, 320));
        const QPointF right = t.map(QPointF(400, 320));
        // Without perspective both halves would shrink by the same amount; here their widths must
        // differ by more than a pixel.
        QVERIFY(std::abs((200 - left.x()) - (right.x() - 200)) > 1);
        QCOMPARE(left.y(), 320.0);
    }

    // Qt's outline of a text lands a fraction of a pixel elsewhere once the same font has
    // drawn glyphs in between: a card that made its name's outline in each paint showed,
    // after a repaint, a name that differed from its first paint (and from a fresh grab).
    void aRepaintDrawsTheSameName()
    {
        ManualAnimationClock clock;
        PlayerCardWidget card(newcomer(), QStringLiteral("https://kelvra.com.br"));
        card.show();
        // After this the clock stands still, so both pictures show the same moment and any
        // difference comes from painting.
        clock.advance(2000);
        const auto picture = [&card] {
            QImage image(PlayerCardWidget::kSize, QImage::Format_ARGB32_Premultiplied);
            // Every picture starts from the same opaque black, so pixels the card leaves clear
            // compare equal.
            image.fill(Qt::black);
            card.render(&image);
            return image;
        };
        const QImage first = picture();
        {
            // Any other text on screen in the name's font.
            QImage scratch(400, 60, QImage::Format_ARGB32_Premultiplied);
            QPainter p(&scratch);
            p.setFont(ui::font(ui::TextStyle{26, ui::FontWeight::Bold, -0.3}));
            p.drawText(10, 40, newcomer().name);
        }
        // Compared pixel by pixel with no tolerance, since the shift being guarded against is
        // smaller than a pixel.
        QCOMPARE(picture(), first);
    }

    void theCardsQrLeadsToTheProfile()
    {
        QCOMPARE(PlayerCardWidget::profileAddressFor(QStringLiteral("https://kelvra.com.br"), QStringLiteral("ana.b")),
                 QStringLiteral("https://kelvra.com.br/profile/ana.b"));
        // The username is encoded as one path segment: the slash becomes %2F and the question mark
        // %3F, so a name cannot add folders or a query to the address.
        QCOMPARE(PlayerCardWidget::profileAddressFor(QStringLiteral("https://kelvra.com.br"), QStringLiteral("a b/../c?d")),
                 QStringLiteral("https://kelvra.com.br/profile/a%20b%2F..%2Fc%3Fd"));
    }

    // Without a site the card's QR carries the profile's app link, and that link opens the
    // profile; links of another shape or a username the rule refuses open nothing.
    void theCardsQrWithoutASite()
    {
        PlayerCardWidget card(newcomer(), QString());
        const QString link = ProfileLinks::appLinkFor(newcomer().username);
        QVERIFY(!link.isEmpty());
        QCOMPARE(card.profileAddress(), link);
        auto *qr = card.findChild<KelvraQrCode *>();
        QVERIFY(qr);
        // Checks what the code on the card really holds, not just the address the card reports.
        QCOMPARE(qr->options().data, link);
        QVERIFY(!qr->matrix().isEmpty());
        // The round trip: the link made for a username must lead back to that user's location
        // inside the app.
        QCOMPARE(ProfileLinks::locationOf(QUrl(link)), std::optional<QString>(QStringLiteral("/profile/") + newcomer().username));
        // Each entry breaks the expected shape in one way: no username, a refused username, a
        // query, an extra segment, a web address, another section of the app.
        for (const char *other : {"com.kelvra.prod://profile/", "com.kelvra.prod://profile/a..b", "com.kelvra.prod://profile/ana?x=1",
                                  "com.kelvra.prod://profile/ana/extra", "https://kelvra.com.br/profile/ana",
                                  "com.kelvra.prod://simulations/ana"})
            QVERIFY2(!ProfileLinks::locationOf(QUrl(QString::fromLatin1(other))), other);
        // The username rule also holds when a link is made, so no link is ever built that the
        // reader would refuse.
        QCOMPARE(ProfileLinks::appLinkFor(QStringLiteral("a b")), QString());
    }

    // The first frame is the loading view; a failure shows its message and retries; the
    // ready page exports 1200 × 1920 under "kelvra_carta_<date>_<time>".
    void theScreensStatesAndTheExport()
    {
        const AppMotionScope motion(true);
        auto sources = stubSources(std::nullopt);
        // Shared with the lookup below, so the test can change what a later load returns without
        // building a new screen.
        auto profile = std::make_shared<std::optional<UserProfile>>();
        auto gate = std::make_shared<AsyncNotifier>();
        auto gated = std::make_shared<bool>(true);
        sources.profile = [profile, gate, gated]() -> QCoro::Task<std::optional<UserProfile>> {
            // Read on each call: while the gate is closed the lookup waits for the signal,
            // afterwards it passes straight through. The profile is read after the wait, so it is
            // the value held at that moment.
            if (*gated)
                (void)co_await waitForSignal(gate.get(), &AsyncNotifier::finished);
            co_return *profile;
        };
        QWidget window;
        window.resize(390, 844);
        auto *screen = new PlayerCardScreen(sources, &window);
        screen->setGeometry(window.rect());
        QCOMPARE(screen->view(), PlayerCardScreen::View::loading);
        showAndSettle(&window);
        // Events have been processed since the first check, yet the closed gate keeps the lookup,
        // and so the view, where it was.
        QCOMPARE(screen->view(), PlayerCardScreen::View::loading);
        saveSnapshot(&window, QStringLiteral("player_card_loading_390x844"));
        *gated = false;
        // Releases the load that is waiting. The flag was cleared first, so the reload further
        // down does not wait for a second signal.
        Q_EMIT gate->finished();
        QTRY_COMPARE(screen->view(), PlayerCardScreen::View::failed);
        QCOMPARE(screen->errorText(), QString::fromUtf8(PlayerCardController::kNoProfile));
        saveSnapshot(&window, QStringLiteral("player_card_error_390x844"));

        *profile = sampleProfile();
        // Reloads through the controller of the same screen. runTask returns once the load has
        // ended, so the view can be checked without polling.
        QVERIFY(runTask(screen->controller()->load()).finished());
        QCOMPARE(screen->view(), PlayerCardScreen::View::ready);
        ImageExportScreen *page = screen->exportScreen();
        QVERIFY(page);
        QCOMPARE(page->sizeLine(), QStringLiteral("PNG de 1200 × 1920 px"));
        // The page settles its actions some time after it appears; running one by name has to wait
        // for that.
        QTRY_VERIFY(page->actionsResolved());

        QTemporaryDir dir;
        system::RecordingSaveFileDialog dialog;
        // Replaces the system dialog until the end of the test. Declared after the recorder, it is
        // undone before the recorder is destroyed.
        const system::ScopedSeam<system::SaveFileDialog> seam(dialog);
        dialog.answer = dir.filePath(QStringLiteral("carta.png"));
        // Attached before the action runs, so an export that finishes early is still counted.
        QSignalSpy finished(page, &ImageExportScreen::runFinished);
        page->runAction(QStringLiteral("Salvar PNG"));
        QTRY_COMPARE(finished.count(), 1);
        // Reads the file back from disk, so the size is that of the written picture and not merely
        // the one announced on the page.
        QCOMPARE(QImage(*dialog.answer).size(), QSize(1200, 1920));
        QCOMPARE(dialog.asked.size(), 1);
        QVERIFY2(dialog.asked.front().suggestedName.startsWith(QStringLiteral("kelvra_carta_")),
                 qPrintable(dialog.asked.front().suggestedName));
        for (const QSize size : {QSize(390, 844), QSize(1024, 768), QSize(1440, 900)}) {
            window.resize(size);
            // The screen is not in a layout, so it has to be resized with the window by hand.
            screen->setGeometry(window.rect());
            QCoreApplication::processEvents();
            saveSnapshot(&window, QStringLiteral("player_card_screen_%1x%2").arg(size.width()).arg(size.height()));
        }
    }

    // The card in each skin, at rest and mid-entrance, for a person to look at.
    void theCardInEverySkin()
    {
        // The loop below checks nothing; without a folder for pictures it would only cost time.
        if (!snapshotsWanted())
            QSKIP("pictures only");
        ManualAnimationClock clock;
        for (int t = 0; t <= int(LeagueTier::mestre); ++t) {
            PlayerCardData d = newcomer();
            d.tier = LeagueTier(t);
            // One level from inside each tier, in the order of the enum. The tier above is set
            // directly and not derived, so the two have to be kept in step by hand.
            d.level = std::array{3, 7, 12, 22, 35, 55}[size_t(t)];
            // Grows with the square of the level: level 3 gets 25 × 4 + 40 = 140, level 12 gets 25
            // × 121 + 40 = 3065.
            d.xp = 25 * (d.level - 1) * (d.level - 1) + 40;
            d.accuracy = 81.25;
            d.questionsAnswered = 1540;
            d.currentStreak = 12;
            // Only the last skin, mestre, shows the first place in the country; the others fall
            // back to what the remaining fields earn.
            d.nationalXpRank = t == 5 ? std::optional<int>(1) : std::nullopt;
            d.stateName = QStringLiteral("Pernambuco");
            d.stateXpRank = 7;
            d.achievementsTotal = 40;
            d.achievementsUnlocked = 12;
            PlayerCardWidget card(d, QStringLiteral("https://kelvra.com.br"));
            card.show();
            clock.advance(2000);
            QImage picture(PlayerCardWidget::kSize, QImage::Format_ARGB32_Premultiplied);
            picture.fill(Qt::black);
            card.render(&picture);
            picture.save(QDir(qEnvironmentVariable("KELVRA_SNAPSHOT_DIR")).filePath(QStringLiteral("player_card_%1.png").arg(skinName(d.tier))));
        }
    }
};

#include "tst_player_card.moc"
KELVRA_TEST_CLASS(TestPlayerCard)
