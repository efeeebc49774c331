/*
 * Three tables, one per enum, give each mark its key and label, and for results and metrics an
 * icon. Keys are turned into enum values by one shared scan, and the other table lookups index by
 * the enum's number. That number also yields the ranks by which results are compared with targets,
 * so enum order, row order and rank must change together. The goal sentence is put together
 * separately from a formatted number, the year and fixed Portuguese text.
 */
#include "features/user/profile/models/olympic_marks.h"

#include "core/utils/counted_word.h"

#include "features/user/profile/models/profile_number_format.h"

#include <array>

namespace kelvra {

namespace {
struct MarkRow {
    const char *key;
    const char *label; // UTF-8
    char32_t icon;
};

constexpr char32_t kMedalGlyph = 0xE36F;
// Row order is MedalResult's order, from lowest to highest, because the position serves both as
// index and as rank.
constexpr std::array<MarkRow, 6> kMedalRows{{{"participacao", "Participação", 0xE0D1},
                                             {"classificado", "Classificado", 0xE07B},
                                             {"mencao", "Menção honrosa", 0xE04F},
                                             {"bronze", "Bronze", kMedalGlyph},
                                             {"prata", "Prata", kMedalGlyph},
                                             {"ouro", "Ouro", kMedalGlyph}}};
// Each row lines up with the result at the same position in kMedalRows, which is what makes the
// two ranks comparable. The icons are 0 because no function here reads them.
constexpr std::array<MarkRow, 6> kTargetRows{{{"participar", "Participar", 0},
                                              {"classificar", "Passar de fase", 0},
                                              {"mencao", "Menção honrosa", 0},
                                              {"bronze", "Bronze", 0},
                                              {"prata", "Prata", 0},
                                              {"ouro", "Ouro", 0}}};
constexpr std::array<MarkRow, 5> kMetricRows{{{"focus_hours", "Horas de foco", 0xE1E0},
                                              {"xp", "XP no ano", 0xE1B4},
                                              {"questions", "Questões no ano", 0xE05F},
                                              {"streak", "Ofensiva", 0xE0D2},
                                              {"level", "Nível", 0xE191}}};

// Enum can't be deduced from the arguments, so callers name it. The row position found becomes the
// enum value: "prata" at index 4 gives MedalResult::prata.
template <typename Enum, std::size_t N>
std::optional<Enum> markFromKey(const std::array<MarkRow, N> &rows, const std::optional<QString> &key)
{
    if (!key)
        return std::nullopt;
    for (std::size_t i = 0; i < N; ++i)
        if (*key == QLatin1String(rows[i].key))
            return Enum(i);
    return std::nullopt;
}
} // namespace

std::optional<MedalResult> medalResultFromKey(const std::optional<QString> &key)
{
    return markFromKey<MedalResult>(kMedalRows, key);
}

QString medalResultKey(MedalResult result)
{
    return QLatin1String(kMedalRows[std::size_t(result)].key);
}

QString medalResultLabel(MedalResult result)
{
    return QString::fromUtf8(kMedalRows[std::size_t(result)].label);
}

int medalResultRank(MedalResult result)
{
    // Ranks run from 1 for participacao to 6 for ouro.
    return int(result) + 1;
}

ui::IconRef medalResultIcon(MedalResult result)
{
    return {kMedalRows[std::size_t(result)].icon};
}

std::optional<GoalTarget> goalTargetFromKey(const std::optional<QString> &key)
{
    return markFromKey<GoalTarget>(kTargetRows, key);
}

QString goalTargetKey(GoalTarget target)
{
    return QLatin1String(kTargetRows[std::size_t(target)].key);
}

QString goalTargetLabel(GoalTarget target)
{
    return QString::fromUtf8(kTargetRows[std::size_t(target)].label);
}

int goalTargetRank(GoalTarget target)
{
    return int(target) + 1;
}

bool resultMeetsTarget(MedalResult result, GoalTarget target)
{
    // A prata result (5) meets a bronze target (4), while mencao (3) does not.
    return medalResultRank(result) >= goalTargetRank(target);
}

std::optional<GoalMetric> goalMetricFromKey(const std::optional<QString> &key)
{
    return markFromKey<GoalMetric>(kMetricRows, key);
}

QString goalMetricKey(GoalMetric metric)
{
    return QLatin1String(kMetricRows[std::size_t(metric)].key);
}

QString goalMetricLabel(GoalMetric metric)
{
    return QString::fromUtf8(kMetricRows[std::size_t(metric)].label);
}

ui::IconRef goalMetricIcon(GoalMetric metric)
{
    return {kMetricRows[std::size_t(metric)].icon};
}

// Streak and level goals leave the year out of the sentence.
QString goalMetricPhrase(GoalMetric metric, qint64 targetValue, int year)
{
    const QString n = olympicMarkNumber(targetValue);
    const QString y = QString::number(year);
    switch (metric) {
    case GoalMetric::focusHours:
        return n + QStringLiteral("h de foco em ") + y;
    case GoalMetric::xp:
        return n + QStringLiteral(" XP em ") + y;
    case GoalMetric::questions:
        return n + QStringLiteral(" questões em ") + y;
    case GoalMetric::streak:
        // The word is chosen from the raw count, since n is already formatted text.
        return QStringLiteral("Ofensiva de ") + n + QLatin1Char(' ') + countedWord(targetValue, QStringLiteral("dia"), QStringLiteral("dias"));
    case GoalMetric::level:
        return QStringLiteral("Chegar ao nível ") + n;
    }
    // Reached only when metric holds a value outside the enum; the bare number is returned then.
    return n;
}

} // namespace kelvra
