/*
 * Holds the fixed data of the categories and the lookups between a category, its key and its
 * label. Two tables work together: the info table is indexed by the enum value, while the order
 * table decides what allCategories returns and the sequence in which categoryFromKey searches. A
 * new category needs an enumerator, a row in each table and larger array sizes.
 */
#include "core/models/achievement_category.h"

namespace kelvra {

namespace {
using ui::IconFace;

// A category left out here would not be found by categoryFromKey, and its key would read as focus.
constexpr std::array<AchievementCategory, 12> kAchievementCategoryOrder{
    AchievementCategory::all,       AchievementCategory::focus,     AchievementCategory::rest,    AchievementCategory::pomodoro,
    AchievementCategory::tag,       AchievementCategory::streak,    AchievementCategory::level,   AchievementCategory::questions,
    AchievementCategory::precision, AchievementCategory::simulation, AchievementCategory::ranking, AchievementCategory::cycle};

// Rows must stand in the order of the enum, since the position is the index: streak has the value
// 5 and so takes the sixth row.
const std::array<AchievementCategoryInfo, 12> kAchievementCategoryInfo{{
    {"all", "Todas", {0xF84C, IconFace::faSolid}, 0xFFB0B0B0},
    {"focus", "Foco", {0xF2F2, IconFace::faSolid}, 0xFF8B45A3},
    {"rest", "Descanso", {0xF06C, IconFace::faSolid}, 0xFF29B6F6},
    {"pomodoro", "Pomodoro", {0xF818, IconFace::faSolid}, 0xFFEF5350},
    {"tag", "Matéria", {0xF02B, IconFace::faSolid}, 0xFF4CAF50},
    {"streak", "Sequência", {0xF06D, IconFace::faSolid}, 0xFFFF6B35},
    {"level", "Nível", {0xF201, IconFace::faSolid}, 0xFFECC855},
    {"questions", "Questões", {0xF059, IconFace::faRegular}, 0xFFAB68C4},
    {"precision", "Precisão", {0xF05B, IconFace::faSolid}, 0xFF26A69A},
    {"simulation", "Simulados", {0xF46D, IconFace::faSolid}, 0xFFFFA726},
    {"ranking", "Ranking", {0xE561, IconFace::faSolid}, 0xFFECC855},
    {"cycle", "Ciclo", {0xF140, IconFace::faSolid}, 0xFF8B45A3},
}};
} // namespace

const AchievementCategoryInfo &categoryInfo(AchievementCategory category)
{
    // The index is not checked, so the argument must be one of the declared enumerators.
    return kAchievementCategoryInfo[size_t(category)];
}

QString categoryKey(AchievementCategory category)
{
    return QString::fromLatin1(categoryInfo(category).key);
}

QString categoryLabel(AchievementCategory category)
{
    // Labels hold accented letters and need UTF-8 decoding; the keys are plain ASCII, for which
    // Latin-1 is enough.
    return QString::fromUtf8(categoryInfo(category).label);
}

AchievementCategory categoryFromKey(const QString &key)
{
    for (const AchievementCategory c : kAchievementCategoryOrder) {
        // The match is case-sensitive: "streak" is found, "Streak" falls through to focus.
        if (key == QLatin1String(categoryInfo(c).key))
            return c;
    }
    return AchievementCategory::focus;
}

const std::array<AchievementCategory, 12> &allCategories()
{
    return kAchievementCategoryOrder;
}

} // namespace kelvra
