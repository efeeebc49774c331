#pragma once
// Sample data for the history kit's renders and benchmarks: question bars with shadows,
// a trend, difficulty buckets and grid cells, worked out from their index alone.

#include "features/screens/simulations/widgets/history/ui/stats_chart_records.h"

#include <QList>

namespace kelvra::test {

inline QList<QuestionPoint> sampleQuestionPoints(int count, bool shadows)
{
    QList<QuestionPoint> out;
    for (int i = 0; i < count; ++i) {
        QuestionPoint p;
        p.number = i + 1;
        p.value = 20 + (i * 37) % 90;
        p.correct = i % 3 != 1;
        p.blank = i % 11 == 5;
        if (shadows)
            p.shadow = 30 + (i * 53) % 70;
        p.lines = {QStringLiteral("sala: %1s").arg(30 + (i * 53) % 70)};
        out.append(p);
    }
    return out;
}

inline QList<TrendPoint> sampleTrend(int count)
{
    QList<TrendPoint> out;
    for (int i = 0; i < count; ++i)
        out.append({double(40 + (i * 29) % 55), QStringLiteral("%1/11").arg(1 + i % 28), i == count - 1,
                    {QStringLiteral("Simulado %1").arg(i + 1)}});
    return out;
}

inline QList<DifficultyBucket> sampleBuckets()
{
    return {{2, 12, 11, 92, 85}, {4, 10, 7, 70, 68}, {5, 8, 4, 50, std::nullopt}, {7, 9, 3, 33, 41}, {9, 4, 1, 25, 22}};
}

inline QList<QuestionCell> sampleCells(int count)
{
    QList<QuestionCell> out;
    for (int i = 0; i < count; ++i)
        out.append({i + 1, i % 3 != 1, i % 11 == 5, QStringLiteral("Questão %1").arg(i + 1), i % 7 == 1});
    return out;
}

} // namespace kelvra::test
