#pragma once
// Where a profile stands in the XP rankings, nationally and in its state, now and at
// its best, and the one position the hero leads with.

#include "platform/json/json.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace kelvra {

struct RankSpot {
    std::optional<QString> code; // the area: the two-letter state code for a state spot
    std::optional<qint64> position;
    std::optional<qint64> participants;
    std::optional<qint64> best;
    std::optional<qint64> bestParticipants;
    std::optional<QDateTime> bestAt;

    // None unless the value is an object. Raises ProfileParseError for a mistyped code.
    [[nodiscard]] static std::optional<RankSpot> fromJson(const Json &value);
};

struct RankHeadline {
    QString text; // «#3 no SP», «#40 no Brasil»
    qint64 position = 0;
    friend bool operator==(const RankHeadline &, const RankHeadline &) = default;
};

struct ShowcaseRank {
    std::optional<RankSpot> national;
    std::optional<RankSpot> state;

    [[nodiscard]] static ShowcaseRank fromJson(const Json &object);
    // The state position when the state has at least 5 ranked users and the student's
    // share of it is strictly better than the national share; else the national position.
    [[nodiscard]] std::optional<RankHeadline> headline() const;
};

} // namespace kelvra
