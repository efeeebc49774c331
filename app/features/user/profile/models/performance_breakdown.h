#pragma once
// A student's accuracy by olympiad, by ENEM area and by subject, with the rules that pick
// the strongest and the weakest area. A slice counts for those rules from 5 attempts.

#include "platform/json/json.h"

#include <QList>
#include <QString>
#include <optional>

namespace kelvra {

enum class PerformanceKind { olympiad, enem, subject };

struct PerformanceSlice {
    QString name;
    std::optional<QString> id; // an ENEM slice keeps its discipline code
    PerformanceKind kind = PerformanceKind::olympiad;
    qint64 totalAttempts = 0;
    qint64 correctCount = 0;
    double accuracyPct = 0; // 0 to 100
    std::optional<QString> olympiadShortName;

    [[nodiscard]] bool isSignificant() const { return totalAttempts >= 5; }
};

struct PerformanceDimension {
    QString title;
    QList<PerformanceSlice> slices;
};

struct PerformanceBreakdown {
    bool visible = false;
    QList<PerformanceSlice> olympiads;
    QList<PerformanceSlice> enem;
    QList<PerformanceSlice> subjects;

    // Slices without attempts are dropped. Raises ProfileParseError for a mistyped member.
    [[nodiscard]] static PerformanceBreakdown fromJson(const Json &reply);

    [[nodiscard]] bool hasAnyData() const;
    [[nodiscard]] std::optional<PerformanceSlice> strongest() const;
    // The lowest subject with 5 attempts, else the lowest of at least two significant
    // slices; only when below 75 % and not named like the strongest.
    [[nodiscard]] std::optional<PerformanceSlice> weakest() const;
    [[nodiscard]] QList<PerformanceDimension> displayDimensions() const;

private:
    [[nodiscard]] QList<PerformanceSlice> significantSlices() const;
};

} // namespace kelvra
