/*
 * Turns a player's record into weighted lines of praise and picks the heaviest for the card. Each
 * rule reads the record, keeps no state and returns a highlight or nothing; a rule with several
 * steps tests the best one first, so the first match decides both wording and weight. The rules()
 * table fixes the order in which rank() runs them, rank() adds the fallback and sorts, and pick()
 * takes the front. The weights form one scale across the rules, so changing one shifts that line
 * against the others.
 */
#include "core/widgets/player_card/card_highlight.h"

#include "core/services/ranking/ranking_entry.h" // formatXpExact

#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {

using ui::IconFace;
using Hl = std::optional<CardHighlight>;

constexpr QRgb kHlGold = 0xFFECC855;
constexpr QRgb kHlPurple = 0xFF8B45A3;
constexpr QRgb kHlOrange = 0xFFFFA726;
constexpr QRgb kHlRed = 0xFFEF5350;
constexpr QRgb kHlBlue = 0xFF29B6F6;
constexpr QRgb kHlGreen = 0xFF4CAF50;

// Font Awesome glyphs (solid unless said).
constexpr ui::IconRef kHlCrown{0xF521, IconFace::faSolid};
constexpr ui::IconRef kHlTrophy{0xF091, IconFace::faSolid};
constexpr ui::IconRef kHlRankingStar{0xE561, IconFace::faSolid};
constexpr ui::IconRef kHlMedal{0xF5A2, IconFace::faSolid};
constexpr ui::IconRef kHlLocation{0xF3C5, IconFace::faSolid};
constexpr ui::IconRef kHlStopwatch{0xF2F2, IconFace::faSolid};
constexpr ui::IconRef kHlGem{0xF3A5, IconFace::faRegular};
constexpr ui::IconRef kHlChartLine{0xF201, IconFace::faSolid};
constexpr ui::IconRef kHlFire{0xF06D, IconFace::faSolid};
constexpr ui::IconRef kHlBullseye{0xF140, IconFace::faSolid};
constexpr ui::IconRef kHlLayers{0xF5FD, IconFace::faSolid};
constexpr ui::IconRef kHlBook{0xF518, IconFace::faSolid};
constexpr ui::IconRef kHlFlameCurved{0xF7E4, IconFace::faSolid};
constexpr ui::IconRef kHlTrendUp{0xE098, IconFace::faSolid};
constexpr ui::IconRef kHlHourglass{0xF253, IconFace::faSolid};
constexpr ui::IconRef kHlSeedling{0xF4D8, IconFace::faSolid};

CardHighlight hl(ui::IconRef icon, QString label, QRgb color, int weight)
{
    return {icon, std::move(label), QColor::fromRgba(color), weight};
}

QString hlPos(int p)
{
    return QLatin1Char('#') + QString::number(p);
}

QString hlPlace(const PlayerCardData &d)
{
    if (d.stateName && !d.stateName->isEmpty())
        return *d.stateName;
    if (d.stateCode && !d.stateCode->isEmpty())
        return *d.stateCode;
    return QStringLiteral("no estado");
}

// A position that is there and at least 1.
std::optional<int> hlRank(const std::optional<int> &p)
{
    // Zero and negative positions are treated like a missing one, so the ladders below can start
    // at n == 1 without a lower check.
    return p && *p >= 1 ? p : std::nullopt;
}

// Any valid position earns a line here, unlike the other ranking rules, which stop at 10 or 25.
// The bounds rise from test to test, so position 7 fails n <= 3 and lands in the Top 10 case at
// 920.
Hl nationalXpRank(const PlayerCardData &d)
{
    const auto p = hlRank(d.nationalXpRank);
    if (!p)
        return std::nullopt;
    const int n = *p;
    if (n == 1)
        return hl(kHlCrown, QStringLiteral("#1 do Brasil no Kelvra"), kHlGold, 1000);
    if (n <= 3)
        return hl(kHlTrophy, hlPos(n) + QStringLiteral(" do Brasil em XP"), kHlGold, 960);
    if (n <= 10)
        return hl(kHlTrophy, hlPos(n) + QStringLiteral(" do Brasil · Top 10 em XP"), kHlGold, 920);
    if (n <= 25)
        return hl(kHlRankingStar, hlPos(n) + QStringLiteral(" do Brasil · Top 25 em XP"), kHlGold, 870);
    if (n <= 50)
        return hl(kHlRankingStar, hlPos(n) + QStringLiteral(" do Brasil · Top 50 em XP"), kHlGold, 800);
    if (n <= 100)
        return hl(kHlRankingStar, hlPos(n) + QStringLiteral(" do Brasil em XP"), kHlGold, 720);
    // Beyond 100 the weight sinks by one for each ten places: 101 gives 600 - 10 = 590, 1000 gives
    // 500. From 1800 on the floor of 420 holds.
    return hl(kHlRankingStar, hlPos(n) + QStringLiteral(" no ranking nacional de XP"), kHlGold, std::max(420, 600 - n / 10));
}

// The weights interleave with the national ladder: first in the state (900) beats a national 11th
// to 25th place (870) but yields to the national top 10 (920). Past 25th the rule earns nothing.
Hl stateXpRank(const PlayerCardData &d)
{
    const auto p = hlRank(d.stateXpRank);
    if (!p)
        return std::nullopt;
    const int n = *p;
    const QString place = hlPlace(d);
    if (n == 1)
        return hl(kHlCrown, QStringLiteral("#1 de ") + place + QStringLiteral(" em XP"), kHlGold, 900);
    if (n <= 3)
        return hl(kHlMedal, hlPos(n) + QStringLiteral(" no Pódio de ") + place, kHlGold, 820);
    if (n <= 10)
        return hl(kHlLocation, hlPos(n) + QStringLiteral(" de ") + place + QStringLiteral(" · Top 10 em XP"), kHlGold, 740);
    if (n <= 25)
        return hl(kHlLocation, hlPos(n) + QStringLiteral(" de ") + place + QStringLiteral(" em XP"), kHlGold, 640);
    return std::nullopt;
}

Hl focusWeeklyNationalRank(const PlayerCardData &d)
{
    const auto p = hlRank(d.focusWeeklyNationalRank);
    if (!p)
        return std::nullopt;
    const int n = *p;
    if (n == 1)
        return hl(kHlStopwatch, QStringLiteral("#1 do Brasil em foco esta semana"), kHlPurple, 850);
    if (n <= 3)
        return hl(kHlStopwatch, hlPos(n) + QStringLiteral(" no Pódio de foco do Brasil"), kHlPurple, 810);
    if (n <= 10)
        return hl(kHlStopwatch, hlPos(n) + QStringLiteral(" do Brasil em foco na semana"), kHlPurple, 700);
    if (n <= 25)
        return hl(kHlStopwatch, hlPos(n) + QStringLiteral(" do Brasil em foco na semana"), kHlPurple, 560);
    return std::nullopt;
}

Hl focusWeeklyStateRank(const PlayerCardData &d)
{
    const auto p = hlRank(d.focusWeeklyStateRank);
    if (!p)
        return std::nullopt;
    const int n = *p;
    const QString place = hlPlace(d);
    if (n == 1)
        return hl(kHlStopwatch, QStringLiteral("#1 de ") + place + QStringLiteral(" em foco esta semana"), kHlPurple, 730);
    if (n <= 3)
        return hl(kHlStopwatch, hlPos(n) + QStringLiteral(" no Pódio de foco de ") + place, kHlPurple, 620);
    if (n <= 10)
        return hl(kHlStopwatch, hlPos(n) + QStringLiteral(" de ") + place + QStringLiteral(" em foco na semana"), kHlPurple, 520);
    return std::nullopt;
}

// Tiers not listed fall to the default and earn nothing here; levelProgress can still name them
// from level 10. The colours repeat those of the same titles in kHlTierLooks, so both places have
// to change together.
Hl league(const PlayerCardData &d)
{
    const QString level = QString::number(d.level);
    switch (d.tier) {
    case LeagueTier::mestre:
        return hl(kHlCrown, QStringLiteral("Liga Mestre · Nível ") + level, 0xFFD66BFF, 660);
    case LeagueTier::diamante:
        return hl(kHlGem, QStringLiteral("Liga Diamante · Nível ") + level, 0xFF4FC3E0, 540);
    case LeagueTier::platina:
        return hl(kHlGem, QStringLiteral("Liga Platina · Nível ") + level, 0xFFA0E9E0, 430);
    default:
        return std::nullopt;
    }
}

Hl highLevel(const PlayerCardData &d)
{
    const QString label = QStringLiteral("Nível %1 no Kelvra").arg(d.level);
    if (d.level >= 40)
        return hl(kHlChartLine, label, kHlGold, 500);
    if (d.level >= 25)
        return hl(kHlChartLine, label, kHlGold, 300);
    return std::nullopt;
}

// Streaks of 1 to 6 days get nothing here and are left to activeStreak. From 7 days both rules
// fire, but the lowest weight here, 280, keeps this line above that one's 70.
Hl longStreak(const PlayerCardData &d)
{
    const int s = d.currentStreak;
    if (s >= 100)
        return hl(kHlFire, QStringLiteral("%1 dias seguidos de estudo").arg(s), kHlRed, 640);
    const QString label = QStringLiteral("Ofensiva de %1 dias seguidos").arg(s);
    if (s >= 30)
        return hl(kHlFire, label, kHlOrange, 480);
    if (s >= 14)
        return hl(kHlFire, label, kHlOrange, 340);
    if (s >= 7)
        return hl(kHlFire, label, kHlOrange, 280);
    return std::nullopt;
}

Hl accuracyMastery(const PlayerCardData &d)
{
    // Rounded for the label alone; the tests use the exact value. An accuracy of 89.6 over 200
    // questions reads "90% de precisão" yet stays in the 85 step.
    const QString rounded = QString::number(d.accuracy, 'f', 0);
    const int answered = d.questionsAnswered;
    // Each step needs both the percentage and enough answers. With 92% over 60 questions this test
    // fails on the count and the next one gives 360.
    if (d.accuracy >= 90 && answered >= 100)
        return hl(kHlBullseye, rounded + QStringLiteral("% de acerto em %1 questões").arg(answered), kHlGreen, 460);
    if (d.accuracy >= 85 && answered >= 50)
        return hl(kHlBullseye, rounded + QStringLiteral("% de precisão"), kHlGreen, 360);
    if (d.accuracy >= 80 && answered >= 30)
        return hl(kHlBullseye, rounded + QStringLiteral("% de precisão"), kHlGreen, 240);
    return std::nullopt;
}

Hl questionVolume(const PlayerCardData &d)
{
    const int n = d.questionsAnswered;
    if (n >= 1000)
        return hl(kHlLayers, formatXpExact(n) + QStringLiteral(" questões resolvidas"), kHlBlue, 400);
    if (n >= 500)
        return hl(kHlLayers, formatXpExact(n) + QStringLiteral(" questões resolvidas"), kHlBlue, 280);
    if (n >= 200)
        return hl(kHlBook, QString::number(n) + QStringLiteral(" questões resolvidas"), kHlBlue, 180);
    return std::nullopt;
}

Hl rareAchievement(const PlayerCardData &d)
{
    if (!d.topAchievement)
        return std::nullopt;
    const Achievement &a = *d.topAchievement;
    const int weight = a.xpReward >= 500 ? 440 : a.xpReward >= 250 ? 320 : a.xpReward >= 100 ? 210 : 120;
    return CardHighlight{a.icon, a.name, a.iconColor, weight};
}

Hl achievementCollection(const PlayerCardData &d)
{
    // The total has to be at least 1, or a record with 0 of 0 would count as a finished
    // collection. A small full set, 8 of 8, earns 560 though it misses both count steps below.
    if (d.achievementsTotal >= 1 && d.achievementsUnlocked >= d.achievementsTotal)
        return hl(kHlTrophy, QStringLiteral("Todas as %1 conquistas desbloqueadas").arg(d.achievementsTotal), kHlGold, 560);
    const QString label = QStringLiteral("%1 conquistas desbloqueadas").arg(d.achievementsUnlocked);
    if (d.achievementsUnlocked >= 25)
        return hl(kHlMedal, label, kHlGold, 330);
    if (d.achievementsUnlocked >= 10)
        return hl(kHlMedal, label, kHlGold, 200);
    return std::nullopt;
}

Hl bestStreakEver(const PlayerCardData &d)
{
    // Speaks of a record that is not running now. While the current streak equals the longest, a
    // run of 30 or more is already praised by longStreak at 480 or 640.
    if (d.longestStreak >= 30 && d.currentStreak < d.longestStreak)
        return hl(kHlFlameCurved, QStringLiteral("Melhor ofensiva: %1 dias").arg(d.longestStreak), kHlOrange, 260);
    return std::nullopt;
}

struct HlTierLook {
    const char *title;
    QRgb color;
};
// Indexed by the numeric value of LeagueTier, so the rows must stay in the enum's order. The
// titles are plain ASCII, which fromLatin1 reads unchanged.
constexpr HlTierLook kHlTierLooks[] = {{"Bronze", 0xFFCD7F32},  {"Prata", 0xFFC0C0C0},    {"Ouro", 0xFFECC855},
                                       {"Platina", 0xFFA0E9E0}, {"Diamante", 0xFF4FC3E0}, {"Mestre", 0xFFD66BFF}};

Hl levelProgress(const PlayerCardData &d)
{
    if (d.level >= 10) {
        // The clamp keeps the index within the six rows even for a tier value outside them: 7
        // would read the last row.
        const HlTierLook &look = kHlTierLooks[std::clamp(int(d.tier), 0, 5)];
        return hl(kHlTrendUp, QStringLiteral("Nível %1 · Liga %2").arg(d.level).arg(QString::fromLatin1(look.title)), look.color,
                  140);
    }
    if (d.level >= 3)
        return hl(kHlTrendUp, QStringLiteral("Nível %1 no Kelvra").arg(d.level), kHlPurple, 90);
    return std::nullopt;
}

Hl activeStreak(const PlayerCardData &d)
{
    if (d.currentStreak == 1)
        return hl(kHlFire, QStringLiteral("Ofensiva iniciada hoje"), kHlOrange, 70);
    if (d.currentStreak >= 2)
        return hl(kHlFire, QStringLiteral("Ofensiva de %1 dias").arg(d.currentStreak), kHlOrange, 70);
    return std::nullopt;
}

Hl veteran(const PlayerCardData &d)
{
    if (!d.daysSinceJoin)
        return std::nullopt;
    const int days = *d.daysSinceJoin;
    if (days >= 365)
        return hl(kHlHourglass, QStringLiteral("Mais de 1 ano no Kelvra"), kHlPurple, 80);
    // Months are whole blocks of 30 days: 180 reads 6, 200 still 6 and 364 reads 12.
    if (days >= 180)
        return hl(kHlHourglass, QStringLiteral("%1 meses no Kelvra").arg(days / 30), kHlPurple, 60);
    return std::nullopt;
}

} // namespace

const QList<CardHighlight::NamedRule> &CardHighlight::rules()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QList<NamedRule> table{
        {"_nationalXpRank", nationalXpRank},
        {"_stateXpRank", stateXpRank},
        {"_focusWeeklyNationalRank", focusWeeklyNationalRank},
        {"_focusWeeklyStateRank", focusWeeklyStateRank},
        {"_league", league},
        {"_highLevel", highLevel},
        {"_longStreak", longStreak},
        {"_accuracyMastery", accuracyMastery},
        {"_questionVolume", questionVolume},
        {"_rareAchievement", rareAchievement},
        {"_achievementCollection", achievementCollection},
        {"_bestStreakEver", bestStreakEver},
        {"_levelProgress", levelProgress},
        {"_activeStreak", activeStreak},
        {"_veteran", veteran},
    };
    return table;
}

CardHighlight CardHighlight::fallback()
{
    // The weight of -1 lies below the lowest weight a rule gives, 60, which is what puts this line
    // last after the sort. A new rule must stay at 0 or above to keep that.
    return hl(kHlSeedling, QStringLiteral("Construindo a jornada olímpica"), kHlPurple, -1);
}

QList<CardHighlight> CardHighlight::rank(const PlayerCardData &data)
{
    QList<CardHighlight> out;
    for (const NamedRule &r : rules())
        if (auto h = r.rule(data))
            out.append(std::move(*h));
    out.append(fallback());
    // The sort must be stable: a state position of 20 and a streak of 100 days both weigh 640, and
    // the state line leads because its row comes first in rules().
    std::stable_sort(out.begin(), out.end(), [](const CardHighlight &a, const CardHighlight &b) { return a.weight > b.weight; });
    return out;
}

CardHighlight CardHighlight::pick(const PlayerCardData &data)
{
    // front() needs a non-empty list, which the appended fallback guarantees even for a record
    // that earns nothing.
    return rank(data).front();
}

} // namespace kelvra
