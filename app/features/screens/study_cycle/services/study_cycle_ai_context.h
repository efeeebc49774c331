#pragma once
// The study cycle's share of the AI chat's application context: a compact summary of the
// state the cycle service holds in memory (never fetched here), kept within a size budget
// of its JSON text, and the one-line form for the chat's log line.

#include "features/screens/study_cycle/models/study_cycle_state.h"
#include "platform/json/json.h"

#include <QString>
#include <optional>

namespace kelvra {

class StudyCycleAiContext {
public:
    // The compact JSON text of the map stays within this many characters while more than
    // one group is listed.
    static constexpr int kBudget = 600;
    static constexpr int kMaxGroups = 5;

    // None while the service holds no state.
    [[nodiscard]] static std::optional<Json> build();
    [[nodiscard]] static std::optional<QString> flLog();

    [[nodiscard]] static std::optional<Json> buildFrom(const StudyCycleState *state);
    [[nodiscard]] static std::optional<QString> flLogFrom(const StudyCycleState *state);

    // A ratio rounded to two decimals as the context writes it: 0.5, 0.33, 1.0, 0.0.
    [[nodiscard]] static double twoDecimals(double value);
    [[nodiscard]] static QString decimalText(double value);
};

} // namespace kelvra
