#include "core/services/pdf/widgets/pdf_count_options.h"

namespace kelvra {

namespace {
constexpr int kFixedCounts[] = {10, 25, 50};
constexpr int kSecondsPerTenQuestions = 1;
constexpr int kQuickUnderSeconds = 5;
constexpr int kScrollHintAbove = 50;
} // namespace

QString PdfCountOptions::estimate(int count)
{
    // k × 0.1 s rounded up, in whole numbers so no rounding error creeps in.
    const int seconds = (count * kSecondsPerTenQuestions + 9) / 10;
    if (seconds >= kQuickUnderSeconds)
        return QStringLiteral("cerca de ") + QString::number(seconds) + QStringLiteral(" s");
    return QStringLiteral("poucos segundos");
}

QList<PdfCountOption> PdfCountOptions::build(int loaded)
{
    QList<PdfCountOption> options;
    for (int count : kFixedCounts) {
        // Only a part of what is loaded: the first n of exactly n would be "all" twice.
        if (loaded > count)
            options.append({QString::number(count) + QStringLiteral(" primeiras questões"), estimate(count), count, false});
    }
    PdfCountOption all;
    all.count = loaded;
    all.all = true;
    if (loaded > kScrollHintAbove) {
        all.title = QStringLiteral("Todas carregadas (") + QString::number(loaded) + QLatin1Char(')');
        all.subtitle = QStringLiteral("Dica: role mais para carregar mais questões · ") + estimate(loaded);
    } else {
        all.title = QStringLiteral("Todas as questões");
        all.subtitle = estimate(loaded);
    }
    options.append(all);
    return options;
}

} // namespace kelvra
