#pragma once
// The question strip's arithmetic and texts: the reference maps taken from the
// attempt's insights and the room statistics, the one-line or wrapped tile layout for a
// width, each tile's colour and tooltip, and the track, fill and tick of a tile's bar.

#include "features/screens/simulations/models/room_stats.h"
#include "features/screens/simulations/models/simulation_result_model.h"
#include "features/screens/simulations/models/solo_insights.h"

#include <QColor>
#include <QHash>
#include <QLineF>
#include <QRectF>
#include <QString>
#include <optional>

namespace kelvra::result_strip {

// Question order → percent.
using PercentMap = QHash<qint64, qint64>;

struct Reference {
    PercentMap expected; // expected hit rate, from the insights
    PercentMap room;     // share of the room that got it right
    [[nodiscard]] bool any() const { return !expected.isEmpty() || !room.isEmpty(); }
};

[[nodiscard]] Reference reference(const std::optional<SoloInsights> &insights, const std::optional<RoomStats> &stats);

inline constexpr qreal kTileGap = 6;
inline constexpr qreal kLineGap = 12;
inline constexpr qreal kMinTile = 26;
inline constexpr qreal kMaxTile = 56;
inline constexpr qreal kWrappedTile = 34;
inline constexpr qreal kFitTile = 32; // a one-line strip fits while n × 32 ≤ width
inline constexpr qreal kLineBar = 72;
inline constexpr qreal kWrappedBar = 44;

struct Layout {
    bool wrapped = false;
    qreal tileWidth = 0;
    qreal barHeight = 0;
};
[[nodiscard]] Layout layoutFor(qint64 count, qreal width);

enum class Outcome { right, wrong, blank };
// Answers by question number; a later answer of the same number wins.
[[nodiscard]] QHash<qint64, bool> answersByNumber(const SimulationResultModel &result);
[[nodiscard]] Outcome outcome(const QHash<qint64, bool> &answers, qint64 number);
[[nodiscard]] QColor outcomeColour(Outcome outcome);
// "Questão 3: errada · 40% da sala acertou · esperado 55%".
[[nodiscard]] QString tooltip(qint64 number, Outcome outcome, std::optional<qint64> roomPct, std::optional<qint64> expectedPct);

struct Bar {
    QRectF track;
    std::optional<QRectF> fill;
    std::optional<QLineF> tick;
};
// Where a bar of this size draws its parts.
[[nodiscard]] Bar bar(QSizeF size, std::optional<qint64> roomPct, std::optional<qint64> expectedPct);

} // namespace kelvra::result_strip
