#pragma once
// How the community answered one question: attempts, right ones, and the count per
// alternative id as the server sends it.

#include "platform/json/json.h"

#include <QMap>
#include <QString>

namespace kelvra {

struct CommunityStats {
    qint64 totalAttempts = 0;
    qint64 correctAttempts = 0;
    QMap<QString, qint64> alternativeCounts;

    // Never fails: every field is read leniently.
    [[nodiscard]] static CommunityStats fromJson(const Json &json);
    // Wrong attempts over all attempts; 0 without attempts.
    [[nodiscard]] double incorrectRate() const;

    friend bool operator==(const CommunityStats &, const CommunityStats &) = default;
};

} // namespace kelvra
