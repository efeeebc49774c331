#include "features/screens/study_cycle/utils/block_tool_route.h"

#include "features/screens/questions/models/query_component.h"

namespace kelvra {

std::optional<QString> blockToolRoute(const StudyBlock &block, const QString &groupFocusKind)
{
    switch (block.intent) {
    case BlockIntent::questoes:
        return (groupFocusKind == QLatin1String("enem") ? QStringLiteral("/enem?search=") : QStringLiteral("/questions?search="))
             + encodeQueryComponent(block.topicName);
    case BlockIntent::simulado: return QStringLiteral("/simulations");
    default: return std::nullopt;
    }
}

} // namespace kelvra
