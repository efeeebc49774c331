/*
 * Reads worn and equippable titles, which share the tier rule in titleTierFrom.
 */
#include "features/user/profile/models/showcase_title.h"

#include "features/user/profile/models/profile_json.h"

namespace kelvra {

EmblemTier titleTierFrom(const Json &value)
{
    return value.is_number() ? tierFromLevel(profile_json::truncated(value)) : EmblemTier::comum;
}

std::optional<ShowcaseTitle> ShowcaseTitle::fromJson(const Json &value)
{
    using namespace profile_json;
    const Json *code = member(value, "code");
    // A worn title without a text code is dropped as a whole, while TitleOption below falls back
    // to an empty code.
    if (!code || !code->is_string())
        return std::nullopt;
    ShowcaseTitle t;
    t.code = code->get<QString>();
    t.label = text(value, "label");
    // A missing tier stays none; a present one that is not a number becomes comum.
    if (const Json *tier = member(value, "tier"))
        t.tier = titleTierFrom(*tier);
    return t;
}

TitleOption TitleOption::fromJson(const Json &object)
{
    using namespace profile_json;
    TitleOption t;
    t.code = textOr(object, "code", {});
    t.label = textOr(object, "label", {});
    if (const Json *tier = member(object, "tier"))
        t.tier = titleTierFrom(*tier);
    return t;
}

} // namespace kelvra
