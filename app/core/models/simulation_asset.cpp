/*
 * Reads an asset strictly and writes it back under the same keys; absent keys take defaults, so an
 * asset without a url is accepted with an empty one.
 */
#include "core/models/simulation_asset.h"

#include "core/models/sim_json.h"

namespace kelvra {

SimulationAsset SimulationAsset::fromJson(const Json &json)
{
    sim_json::requireObject(json, "an asset");
    SimulationAsset a;
    a.url = sim_json::text(json, "url", QString());
    a.type = sim_json::text(json, "type", QStringLiteral("image"));
    a.orderIndex = sim_json::integer(json, "order_index", 0);
    return a;
}

Json SimulationAsset::toJson() const
{
    Json out = Json::object();
    out["url"] = url;
    out["type"] = type;
    out["order_index"] = orderIndex;
    return out;
}

} // namespace kelvra
