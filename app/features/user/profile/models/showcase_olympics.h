#pragma once
// The olympiad side of a profile: the olympiads it features, the results it shows
// (OlympicMedal) and its goals (ProfileGoal). Medals and goals read their numbers
// strictly: a text where a number belongs fails the whole reply.

#include "features/user/profile/models/olympic_marks.h"
#include "features/user/profile/models/olympiad_ref.h"
#include "features/user/profile/models/profile_goal.h"
#include "platform/json/json.h"

#include <QList>
#include <map>
#include <optional>

namespace kelvra {

struct OlympicMedal {
    QString id;
    OlympiadRef olympiad;
    qint64 year = 0;
    MedalResult result = MedalResult::participacao;

    // None without an olympiad object or a known result. Raises ProfileParseError.
    [[nodiscard]] static std::optional<OlympicMedal> fromJson(const Json &object);
};

struct ShowcaseOlympics {
    QList<OlympiadRef> featured;
    std::optional<QList<OlympicMedal>> medals;
    std::optional<QList<ProfileGoal>> goals;

    [[nodiscard]] static ShowcaseOlympics fromJson(const Json &object);
    [[nodiscard]] bool isEmpty() const;
    // Medals per result; results without medals are left out.
    [[nodiscard]] std::map<MedalResult, int> medalCount() const;
};

} // namespace kelvra
