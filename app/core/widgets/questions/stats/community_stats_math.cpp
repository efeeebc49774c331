/*
 * Turns community counts into the chart's axis top, whole percentages and Portuguese texts. The
 * functions keep no state, and the bar tooltips and the first pie title go through one rounding
 * helper, so both show 0 when nobody has answered.
 */
#include "core/widgets/questions/stats/community_stats_math.h"

#include <cmath>

namespace kelvra {

namespace {
constexpr double kChartHeadroom = 1.2;
constexpr double kChartEmptyTop = 5;
} // namespace

double communityChartTop(const CommunityStats &stats, const QStringList &keys)
{
    qint64 top = 0;
    for (const QString &k : keys)
        top = std::max(top, stats.alternativeCounts.value(k, 0));
    // Counts of 3, 10 and 7 give 12; the fixed top for all zeros avoids an empty value range.
    return top == 0 ? kChartEmptyTop : double(top) * kChartHeadroom;
}

qint64 communityPercent(qint64 count, qint64 total)
{
    if (total < 1)
        return 0;
    return qint64(std::round(double(count) / double(total) * 100));
}

QString communityBarTooltip(const QString &label, qint64 count, qint64 total)
{
    return QStringLiteral("%1: %2 (%3%)").arg(label).arg(count).arg(communityPercent(count, total));
}

QString communityCaption(qint64 total)
{
    return QStringLiteral("%1 resposta%2 da comunidade").arg(total).arg(total == 1 ? QString() : QStringLiteral("s"));
}

QStringList communityPieTitles(const CommunityStats &stats)
{
    const qint64 right = communityPercent(stats.correctAttempts, stats.totalAttempts);
    // Given a rate of 0.875 this is 88, while 1 right of 8 rounds to 13, so the titles can add up
    // to 101.
    const qint64 wrong = qint64(std::round(stats.incorrectRate() * 100));
    return {QStringLiteral("%1%").arg(right), QStringLiteral("%1%").arg(wrong)};
}

} // namespace kelvra
