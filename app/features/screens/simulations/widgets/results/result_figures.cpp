/*
 * Computes the figures and texts of the result blocks from a SimulationResultModel, without any
 * widget or stored state. The free functions can be called in any order: answerSplit feeds
 * splitLegend and AnswerSplit::weights, while facts combines fmtTime, perQuestion and scoreBand
 * into three ready-made tiles. Missing values in the result become a dash or count as 0, so
 * callers need no checks of their own.
 */
#include "features/screens/simulations/widgets/results/result_figures.h"

#include "core/utils/study_day.h"
#include "features/screens/simulations/widgets/results/result_glyphs.h"
#include "platform/ui/tokens.h"

#include <algorithm>
#include <cmath>

namespace kelvra::result_figures {

namespace {
constexpr ui::Rgba kFigSilver{0xFFC0C0C0};
constexpr ui::Rgba kFigBronze{0xFFCD7F32};
constexpr qint64 kFigWeightScale = 1000;
const QString kFigDash = QStringLiteral("–");

// The denominator must not be 0; each caller rules that out first. Halves round away from zero, so
// 5 / 2 gives 3 and -5 / 2 gives -3.
qint64 figRoundedRatio(qint64 numerator, qint64 denominator)
{
    return qint64(std::lround(double(numerator) / double(denominator)));
}
} // namespace

QString fmtTime(qint64 seconds)
{
    if (seconds < 60)
        return QString::number(seconds) + QLatin1Char('s');
    const qint64 minutes = seconds / 60;
    const qint64 rest = seconds % 60;
    // Tested before the whole-minute case, so that 3600 seconds takes the study duration format
    // and isn't printed as "60min".
    if (minutes >= 60)
        return formatStudyDuration(seconds);
    if (rest == 0)
        return QString::number(minutes) + QStringLiteral("min");
    return QStringLiteral("%1min %2s").arg(minutes).arg(rest);
}

QColor scoreBand(qint64 percent)
{
    if (percent < 40)
        return ui::color::Danger;
    return percent < 70 ? ui::color::Warning.color() : ui::color::Success.color();
}

QString medalName(const QString &medal)
{
    // Keys are matched exactly, in lower case.
    if (medal == QLatin1String("gold"))
        return QStringLiteral("Ouro");
    if (medal == QLatin1String("silver"))
        return QStringLiteral("Prata");
    if (medal == QLatin1String("bronze"))
        return QStringLiteral("Bronze");
    return {};
}

QColor medalColour(const QString &medal)
{
    if (medal == QLatin1String("gold"))
        return ui::color::Gold;
    if (medal == QLatin1String("silver"))
        return kFigSilver;
    if (medal == QLatin1String("bronze"))
        return kFigBronze;
    return ui::color::TextMuted;
}

QString medalAsset(const QString &medal)
{
    if (medal == QLatin1String("gold"))
        return QStringLiteral("bradges/medal-gold.svg");
    if (medal == QLatin1String("silver"))
        return QStringLiteral("bradges/medal-silver.svg");
    return QStringLiteral("bradges/medal-bronze.svg");
}

qint64 perQuestion(qint64 seconds, qint64 total)
{
    return total == 0 ? 0 : figRoundedRatio(seconds, total);
}

std::array<int, 3> AnswerSplit::weights(qint64 total) const
{
    // A total of 0 is replaced by 1 to keep the division valid; a positive count then ends at the
    // upper limit of 1000.
    const qint64 base = total == 0 ? 1 : total;
    const auto weight = [base](qint64 count) {
        // The lower limit of 1 keeps a rare answer visible in the bar: 1 of 3000 would round to 0
        // and vanish. Because of it the three weights need not add up to 1000.
        return count <= 0 ? 0 : int(std::clamp<qint64>(figRoundedRatio(count * kFigWeightScale, base), 1, kFigWeightScale));
    };
    return {weight(right), weight(wrong), weight(blank)};
}

AnswerSplit answerSplit(const SimulationResultModel &result)
{
    AnswerSplit s;
    s.right = result.correct.value_or(0);
    s.wrong = result.wrong();
    // Questions without an entry in answers are blank: 45 questions and 40 answers leave 5. More
    // answers than questions give 0, and the inner max keeps the upper bound from dropping below
    // the lower one, which std::clamp doesn't allow.
    s.blank = std::clamp<qint64>(result.total - qint64(result.answers.size()), 0, std::max<qint64>(0, result.total));
    return s;
}

std::array<QString, 3> splitLegend(const AnswerSplit &split)
{
    return {QString::number(split.right) + (split.right == 1 ? QStringLiteral(" certa") : QStringLiteral(" certas")),
            QString::number(split.wrong) + (split.wrong == 1 ? QStringLiteral(" errada") : QStringLiteral(" erradas")),
            QString::number(split.blank) + QStringLiteral(" em branco")};
}

std::array<Fact, 3> facts(const SimulationResultModel &result)
{
    // Each fact starts in its "no data" form, with a dash as value, and is overwritten only if the
    // result holds what it needs.
    Fact time{kFigDash, QStringLiteral("por questão"), ui::color::Info, QStringLiteral("A prova inteira dividida pelas questões"),
              result_glyph::Time};
    if (result.timeSpent)
        time.value = fmtTime(perQuestion(*result.timeSpent, result.total));

    const qint64 marked = qint64(result.answers.size());
    const qint64 correct = result.correct.value_or(0);
    Fact accuracy{kFigDash, QStringLiteral("das que marcou"), ui::color::TextMuted, QStringLiteral("Nenhuma marcada"),
                  result_glyph::Accuracy};
    if (marked > 0) {
        // Measured against the marked answers and not the whole test: 30 right of 40 marked is 75
        // % and green, even when 20 more questions were left blank.
        const qint64 p = figRoundedRatio(correct * 100, marked);
        accuracy.value = QString::number(p) + QLatin1Char('%');
        accuracy.colour = scoreBand(p);
        accuracy.tooltip = QStringLiteral("%1 certas em %2 marcadas").arg(correct).arg(marked);
    }

    Fact points{kFigDash, QStringLiteral("pontos vs. esperado"), ui::color::TextMuted, QStringLiteral("Sem referência para esta prova"),
                result_glyph::Rising};
    if (result.expectedPct) {
        // A missing score counts as 0 here. Scoring 62 against an expected 50 gives "+12", and 45
        // gives "-5", whose sign comes from the number itself; meeting the expectation exactly
        // shows "+0" in green with the rising icon.
        const qint64 d = result.scorePct.value_or(0) - *result.expectedPct;
        points.value = d >= 0 ? QStringLiteral("+%1").arg(d) : QString::number(d);
        points.colour = d >= 0 ? ui::color::Success.color() : ui::color::Danger.color();
        points.tooltip = QStringLiteral("Esperado: %1%").arg(*result.expectedPct);
        points.icon = d >= 0 ? result_glyph::Rising : result_glyph::Falling;
    }
    return {time, accuracy, points};
}

} // namespace kelvra::result_figures
