/*
 * A lookup that turns a study profile into the ranges, counts and texts that shape its generated
 * dashboard, built anew and returned by value.
 */
#include "features/pages/debug/cycle_debug_profile.h"

namespace kelvra {

CycleDebugProfileSpec cycleDebugProfileSpec(CycleDebugProfile profile)
{
    switch (profile) {
    case CycleDebugProfile::pouco:
        return {0, QStringLiteral("Pouco"), QStringLiteral("Poucos dias, sessões curtas, meta quase não cumprida"),
                0.22, 20, 60, 10, 1, 4, false};
    case CycleDebugProfile::muito:
        return {1, QStringLiteral("Muito"),
                QStringLiteral("Muitos grupos, matérias e conteúdos, volume grande e variado"), 0.85, 60, 240, 25, 4, 14,
                false};
    case CycleDebugProfile::alto:
        return {2, QStringLiteral("Alto"), QStringLiteral("Rendimento alto: meta batida, ofensiva longa, tudo concluído"),
                0.97, 150, 300, 20, 3, 10, false};
    case CycleDebugProfile::diario:
        return {3, QStringLiteral("Diário"), QStringLiteral("Estuda todos os dias, sessões de tamanho parecido"), 1.0, 60,
                100, 10, 2, 8, false};
    case CycleDebugProfile::semanal:
        // The closing true is weekendsOnly, so the 0.95 chance applies only to the weekend days
        // allowed.
        return {4, QStringLiteral("Semanal"),
                QStringLiteral("Só 2 dias por semana (sábado e domingo), sessões longas"), 0.95, 180, 300, 8, 2, 8, true};
    }
    // The switch has no default, which lets a compiler warn about an enumerator without a case; a
    // value outside the enum ends here with position 0, empty texts and chance 0.
    return {};
}

} // namespace kelvra
