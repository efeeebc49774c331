/*
 * Checks the save reply and keeps none of it; the empty record only tells the caller that no check
 * threw.
 */
#include "features/screens/simulations/models/save_answers_data.h"

#include "core/models/sim_json.h"

namespace kelvra {

SaveAnswersData SaveAnswersData::fromJson(const Json &json)
{
    sim_json::requireObject(json, "the save reply");
    sim_json::checkNumber(json, "saved");
    sim_json::checkNumber(json, "answered");
    return {};
}

} // namespace kelvra
