/*
 * Both overloads end in one intent-to-route mapping; the shorter one only finds the group's focus
 * kind first.
 */
#include "features/screens/study_cycle/utils/block_tool_route.h"

#include "core/models/query_component.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"

namespace kelvra {

std::optional<QString> blockToolRoute(const StudyBlock &block, const QString &groupFocusKind)
{
    switch (block.intent) {
    case BlockIntent::questoes:
        // Encoded because the name becomes a query value, where a raw & or # would cut the search
        // short.
        return (groupFocusKind == QLatin1String("enem") ? QStringLiteral("/enem?search=") : QStringLiteral("/questions?search="))
             + encodeQueryComponent(block.topicName);
    case BlockIntent::simulado: return QStringLiteral("/simulations");
    default: return std::nullopt;
    }
}

std::optional<QString> blockToolRoute(const StudyBlock &block)
{
    const StudyCycleStatePtr &state = StudyCycleService::instance().state();
    // Without a state or a matching group the kind is empty, which selects /questions.
    const std::optional<StudyCycleGroup> group = state ? state->groupById(block.groupId) : std::nullopt;
    return blockToolRoute(block, group ? group->focusKind : QString());
}

} // namespace kelvra
