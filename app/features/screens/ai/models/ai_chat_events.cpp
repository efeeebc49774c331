/*
 * Builds the final reply of a turn from the host's JSON one key at a time, handing nested objects
 * to their own types' fromJson; nothing is caught here, so a reader's error reaches the caller and
 * no half-filled response is returned.
 */
#include "features/screens/ai/models/ai_chat_events.h"

namespace kelvra {

using namespace airecord;

AiChatResponse AiChatResponse::fromJson(const Json &json)
{
    AiChatResponse r;
    r.reply = text(json, "reply", {});
    r.sessionSummary = text(json, "sessionSummary");
    r.insightCards = records<AiInsightCard>(json, "insightCards");
    r.suggestedRoutes = records<AiSuggestedRoute>(json, "suggestedRoutes");
    // A null pointer leaves the optional unset, so callers can tell an absent draft from one that
    // was read.
    if (const Json *draft = object(json, "simulationDraft"))
        r.simulationDraft = SimulationDraft::fromJson(*draft);
    if (const Json *state = object(json, "simulationState"))
        r.simulationState = SimulationState::fromJson(*state);
    if (const Json *plan = object(json, "studyCyclePlan"))
        r.studyCyclePlan = StudyCyclePlan::fromJson(*plan);
    r.title = text(json, "title");
    if (const Json *permission = object(json, "permission"))
        r.permission = AiPermissionRequest::fromJson(*permission);
    r.quality = text(json, "quality");
    return r;
}

} // namespace kelvra
