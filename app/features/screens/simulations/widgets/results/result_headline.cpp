/*
 * Picks the headline, the line under it, the colour and the icon for a result. ResultHeadline::of
 * tests from the most specific case to the most general and returns at the first match: a standing
 * among other participants, then a medal, then bands of the score alone. The order of the tests is
 * therefore part of the behaviour.
 */
#include "features/screens/simulations/widgets/results/result_headline.h"

#include "features/screens/simulations/models/simulation_mode.h"
#include "features/screens/simulations/widgets/results/result_figures.h"
#include "features/screens/simulations/widgets/results/result_glyphs.h"
#include "platform/ui/tokens.h"

namespace kelvra {

namespace {
constexpr ui::Rgba kHeadSilver{0xFFC0C0C0};
} // namespace

std::optional<QString> ResultHeadline::expectedLine(qint64 score, std::optional<qint64> expectedPct)
{
    if (!expectedPct)
        return std::nullopt;
    // Equalling the expectation counts as reaching it, so 60 against 60 takes the second wording.
    if (score < *expectedPct)
        return QStringLiteral("O esperado nesta prova era %1%. Dá para buscar.").arg(*expectedPct);
    return QStringLiteral("%1% numa prova em que se espera %2%.").arg(score).arg(*expectedPct);
}

ResultHeadline ResultHeadline::of(const SimulationResultModel &result)
{
    const qint64 score = result.scorePct.value_or(0);
    const std::optional<QString> expected = expectedLine(score, result.expectedPct);
    const bool duel = SimulationModeExt::parse(result.mode) == SimulationMode::duel;
    if (result.standing) {
        const SimulationStanding &s = *result.standing;
        const std::optional<QString> tie = s.tieLine(score);
        // A tie explains the rank, so its line goes before the comparison with the expected score.
        const std::optional<QString> tieOrExpected = tie ? tie : expected;
        if (s.rank == 1)
            return {duel ? QStringLiteral("Você venceu o duelo") : QStringLiteral("Você venceu a sala"), tieOrExpected,
                    ui::color::Gold, result_glyph::Winner};
        // A duel not won ends here, so the podium and room wordings below are for rooms only.
        // Without a tie the rematch line is shown, not the expectation.
        if (duel)
            return {QStringLiteral("Não foi dessa vez"),
                    tie ? tie : std::optional<QString>(QStringLiteral("A revanche sai num toque, com questões novas.")),
                    ui::color::AccentLight, result_glyph::Rematch};
        // A podium needs at least three ranked: second of two falls through to the plain "2º de 2
        // na sala", still in silver.
        if (s.rank <= 3 && s.rankedTotal >= 3)
            return {QStringLiteral("Pódio: %1º de %2").arg(s.rank).arg(s.rankedTotal), tieOrExpected, kHeadSilver, result_glyph::Rank};
        return {QStringLiteral("%1º de %2 na sala").arg(s.rank).arg(s.rankedTotal), tieOrExpected,
                s.rank > 3 ? ui::color::AccentLight.color() : kHeadSilver.color(), result_glyph::Rank};
    }
    // Reached only without a standing, so a rank hides the medal headline.
    if (result.medal)
        return {QStringLiteral("Medalha de ") + result_figures::medalName(*result.medal).toLower(), expected,
                result_figures::medalColour(*result.medal), result_glyph::Rank};
    // Each band relies on the ones above having returned: 79 lands in "Bom resultado", 59 in "No
    // caminho". A result without a score was read as 0 and gets "Bora revisar".
    if (score >= 80)
        return {QStringLiteral("Mandou muito bem"), expected, ui::color::Success, result_glyph::Stellar};
    if (score >= 60)
        return {QStringLiteral("Bom resultado"), expected, ui::color::Success, result_glyph::Good};
    if (score >= 40)
        return {QStringLiteral("No caminho"), expected, ui::color::Warning, result_glyph::Rising};
    return {QStringLiteral("Bora revisar"), expected, ui::color::Info, result_glyph::Review};
}

} // namespace kelvra
