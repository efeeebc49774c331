#pragma once
// What a student achieved in an olympiad (MedalResult), what a student aims for
// (GoalTarget) and the measurable yearly goals (GoalMetric). Keys are the backend's texts
// and match exactly (no fallback member); ranks order results against targets.

#include "platform/ui/icon_glyph.h"

#include <QString>
#include <optional>

namespace kelvra {

enum class MedalResult { participacao, classificado, mencao, bronze, prata, ouro };
enum class GoalTarget { participar, classificar, mencao, bronze, prata, ouro };
enum class GoalMetric { focusHours, xp, questions, streak, level };

[[nodiscard]] std::optional<MedalResult> medalResultFromKey(const std::optional<QString> &key);
[[nodiscard]] QString medalResultKey(MedalResult result);
[[nodiscard]] QString medalResultLabel(MedalResult result);
[[nodiscard]] int medalResultRank(MedalResult result);
// The same medal glyph for bronze, silver and gold.
[[nodiscard]] ui::IconRef medalResultIcon(MedalResult result);

[[nodiscard]] std::optional<GoalTarget> goalTargetFromKey(const std::optional<QString> &key);
[[nodiscard]] QString goalTargetKey(GoalTarget target);
[[nodiscard]] QString goalTargetLabel(GoalTarget target);
[[nodiscard]] int goalTargetRank(GoalTarget target);
[[nodiscard]] bool resultMeetsTarget(MedalResult result, GoalTarget target);

[[nodiscard]] std::optional<GoalMetric> goalMetricFromKey(const std::optional<QString> &key);
[[nodiscard]] QString goalMetricKey(GoalMetric metric);
[[nodiscard]] QString goalMetricLabel(GoalMetric metric);
[[nodiscard]] ui::IconRef goalMetricIcon(GoalMetric metric);
// The goal sentence: «20.000 XP em 2026», «Ofensiva de 30 dias», «Chegar ao nível 25».
[[nodiscard]] QString goalMetricPhrase(GoalMetric metric, qint64 targetValue, int year);

} // namespace kelvra
