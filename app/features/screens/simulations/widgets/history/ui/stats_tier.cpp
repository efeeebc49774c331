/*
 * Maps a score percent to a result tier, and a tier to its colour, phrase and face picture. The
 * functions keep no state; callers get the tier first and pass it to the others.
 */
#include "features/screens/simulations/widgets/history/ui/stats_tier.h"

#include "core/utils/tag_label.h"
#include "features/screens/simulations/widgets/history/ui/stats_palette.h"

namespace kelvra {

// The thresholds are tested from the highest down and include their own value, so 80 is strong and
// 79 falls through to solid. There is no range check: above 100 is elite and a negative percent is
// rebuild.
StatsTier statsTierOf(int pct)
{
    if (pct >= 90)
        return StatsTier::elite;
    if (pct >= 80)
        return StatsTier::strong;
    if (pct >= 60)
        return StatsTier::solid;
    if (pct >= 40)
        return StatsTier::close;
    return StatsTier::rebuild;
}

QColor statsTierColor(StatsTier tier)
{
    // Elite and solid share gold, so the colour alone does not identify a tier.
    switch (tier) {
    case StatsTier::elite:
    case StatsTier::solid: return stats::Gold;
    case StatsTier::strong: return stats::Good;
    case StatsTier::close: return stats::Attention;
    case StatsTier::rebuild: return stats::Neutral;
    }
    // Reached only by a value outside the enum.
    return stats::Gold;
}

QString statsTierPhrase(StatsTier tier)
{
    switch (tier) {
    case StatsTier::elite: return QStringLiteral("Você destruiu essa prova");
    case StatsTier::strong: return QStringLiteral("Você tá voando");
    case StatsTier::solid: return QStringLiteral("Tá no caminho certo");
    case StatsTier::close: return QStringLiteral("Faltou pouco");
    case StatsTier::rebuild: return QStringLiteral("Bora revisar isso");
    }
    return {};
}

QString statsTierFace(StatsTier tier)
{
    switch (tier) {
    case StatsTier::elite:
    case StatsTier::strong: return QStringLiteral("icons/face-very-happy.svg");
    case StatsTier::solid: return QStringLiteral("icons/face-happy.svg");
    case StatsTier::close:
    case StatsTier::rebuild: return QStringLiteral("icons/face-neutral.svg");
    }
    return {};
}

QString statsHumanizeTag(const QString &slug)
{
    return tagLabel(slug);
}

} // namespace kelvra
