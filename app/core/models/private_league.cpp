/*
 * Reads a private league from its JSON object and formats its invite code for display.
 */
#include "core/models/private_league.h"

#include "core/services/ranking/ranking_json.h"

namespace kelvra {

namespace rj = ranking_json;

PrivateLeague PrivateLeague::fromJson(const Json &json)
{
    rj::requireObject(json, "a league");
    PrivateLeague l;
    l.id = rj::text(json, "id");
    l.name = rj::text(json, "name");
    l.role = rj::text(json, "role", QStringLiteral("member"));
    l.memberCount = int(rj::number(json, "member_count"));
    l.maxMembers = int(rj::number(json, "max_members"));
    l.code = rj::optText(json, "code");
    // An absent position stays absent rather than becoming 0. The two reads after it discard their
    // values and run only for their type check.
    if (const auto pos = rj::optNumber(json, "week_position"))
        l.weekPosition = int(*pos);
    (void)rj::optNumber(json, "week_xp");
    (void)rj::optNumber(json, "ranked_members");
    return l;
}

std::optional<QString> PrivateLeague::codeLabel() const
{
    // At exactly eight characters the two halves neither overlap nor leave a gap; an absent code
    // falls through and stays absent.
    if (code && code->size() == 8)
        return QString(code->left(4) + QLatin1Char('-') + code->right(4));
    return code;
}

} // namespace kelvra
