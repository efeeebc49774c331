#pragma once
// A title a profile wears under its name (ShowcaseTitle) and the titles a student may
// equip (TitleOption). The code "liga" stands for the league title of the wearer's level.

#include "core/models/emblem_tier.h"
#include "platform/json/json.h"

#include <QString>
#include <optional>

namespace kelvra {

// Tier numbers 2 to 5 name their tiers; any other value, a non-number too, is `comum`.
[[nodiscard]] EmblemTier titleTierFrom(const Json &value);

struct ShowcaseTitle {
    QString code;
    std::optional<QString> label;
    std::optional<EmblemTier> tier;

    // None unless the value is an object whose "code" is a text.
    [[nodiscard]] static std::optional<ShowcaseTitle> fromJson(const Json &value);
    [[nodiscard]] bool isLeague() const { return code == QLatin1String("liga"); }
};

struct TitleOption {
    QString code;
    QString label;
    EmblemTier tier = EmblemTier::comum;

    [[nodiscard]] static TitleOption fromJson(const Json &object);
};

} // namespace kelvra
