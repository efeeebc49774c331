#pragma once
// What the athlete card shows, built from the onboarding answers and the olympiad list
// they were chosen from: the identity, the state, one chip per chosen olympiad that the
// list holds (in the order chosen), and the options behind the level, goals (in the
// table's order) and daily-time answers. The card only reads it.

#include "core/models/olympiad.h"
#include "core/models/onboarding_data.h"
#include "core/models/onboarding_options.h"
#include "platform/json/json.h"

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

namespace kelvra {

struct AthleteCardChip {
    QColor color;
    QString label;
    friend bool operator==(const AthleteCardChip &, const AthleteCardChip &) = default;
};

struct AthleteCardData {
    static constexpr int kItems = 6;

    std::optional<QString> name;
    std::optional<QString> username; // without the @
    std::optional<QString> stateCode;
    std::optional<QString> stateName;
    QList<AthleteCardChip> olympiads;
    std::optional<OnboardingOption> experience;
    QList<OnboardingOption> goals;
    std::optional<OnboardingOption> dailyTime;
    std::optional<Json> avatarConfig;

    [[nodiscard]] static AthleteCardData from(const OnboardingData &answers, const QList<Olympiad> &olympiads);

    // The trimmed name's first word; empty without a name.
    [[nodiscard]] QString firstName() const;
    // First and last words' first graphemes, upper-cased; empty without a name.
    [[nodiscard]] QString initials() const;
    // How many of the six items are there (name and @ together count as one).
    [[nodiscard]] int filled() const;
    // Everything but the state.
    [[nodiscard]] bool ready() const;

    [[nodiscard]] bool hasIdentity() const;
    [[nodiscard]] bool hasState() const { return stateCode && !stateCode->isEmpty(); }
};

} // namespace kelvra
