/*
 * Reads the national and state spots and picks the one to lead with. headline compares position
 * divided by participants, where a smaller share is better, so that rankings of different sizes
 * can be weighed against each other.
 */
#include "features/user/profile/models/showcase_rank.h"

#include "features/user/profile/models/profile_json.h"

namespace kelvra {

namespace {
// Also keeps the state division in headline away from zero participants.
constexpr qint64 kMinStateRanked = 5;
} // namespace

std::optional<RankSpot> RankSpot::fromJson(const Json &value)
{
    using namespace profile_json;
    if (!value.is_object())
        return std::nullopt;
    RankSpot s;
    s.code = text(value, "code");
    s.position = optInteger(value, "pos");
    s.participants = optInteger(value, "of");
    s.best = optInteger(value, "best");
    s.bestParticipants = optInteger(value, "best_of");
    s.bestAt = date(value, "best_at");
    return s;
}

ShowcaseRank ShowcaseRank::fromJson(const Json &object)
{
    ShowcaseRank r;
    if (const Json *national = profile_json::member(object, "national"))
        r.national = RankSpot::fromJson(*national);
    if (const Json *state = profile_json::member(object, "state"))
        r.state = RankSpot::fromJson(*state);
    return r;
}

std::optional<RankHeadline> ShowcaseRank::headline() const
{
    // Stays none when position or participants are missing, or when there are no participants to
    // divide by.
    std::optional<double> nationalShare;
    if (national && national->position && national->participants && *national->participants >= 1)
        nationalShare = double(*national->position) / double(*national->participants);
    std::optional<double> stateShare;
    if (state && state->participants.value_or(0) >= kMinStateRanked && state->position)
        stateShare = double(*state->position) / double(*state->participants);
    // 3 of 100 in the state (0.03) beats 40 of 1000 nationally (0.04) and gives "#3 no SP" for
    // code SP. At 4 of 100 the shares tie and the national spot leads. Without a national share
    // the state leads.
    if (stateShare && (!nationalShare || *nationalShare > *stateShare))
        return RankHeadline{QStringLiteral("#%1 no %2").arg(*state->position).arg(state->code.value_or(QString())),
                            *state->position};
    // Needs only the position, so a national spot without participants can still lead.
    if (national && national->position)
        return RankHeadline{QStringLiteral("#%1 no Brasil").arg(*national->position), *national->position};
    return std::nullopt;
}

} // namespace kelvra
