#pragma once
// The numbers of the community chart, apart from its painting: the bar chart's top value,
// the percentages (whole numbers, halves away from zero) and the texts that carry them.

#include "core/models/community_stats.h"

#include <QString>
#include <QStringList>

namespace kelvra {

// The largest count among the keys (a missing key counts 0) times 1.2; 5 when all are 0.
[[nodiscard]] double communityChartTop(const CommunityStats &stats, const QStringList &keys);
// count ÷ total × 100 rounded to a whole number, halves away from zero; 0 below one attempt.
[[nodiscard]] qint64 communityPercent(qint64 count, qint64 total);
// "B: 12 (30%)".
[[nodiscard]] QString communityBarTooltip(const QString &label, qint64 count, qint64 total);
// "40 respostas da comunidade", "1 resposta da comunidade".
[[nodiscard]] QString communityCaption(qint64 total);
// The pie's two titles: correct and wrong percentages, each rounded on its own.
[[nodiscard]] QStringList communityPieTitles(const CommunityStats &stats);

} // namespace kelvra
