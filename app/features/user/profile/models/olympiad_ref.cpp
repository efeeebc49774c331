/*
 * Reads four texts from a JSON object into a reference, with an empty string for a missing one.
 */
#include "features/user/profile/models/olympiad_ref.h"

#include "features/user/profile/models/profile_json.h"

namespace kelvra {

OlympiadRef OlympiadRef::fromJson(const Json &object)
{
    using profile_json::textOr;
    return {textOr(object, "id", {}), textOr(object, "short_name", {}), textOr(object, "name", {}),
            textOr(object, "slug", {})};
}

} // namespace kelvra
