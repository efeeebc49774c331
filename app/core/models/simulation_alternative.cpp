/*
 * Reads an alternative strictly, writes it back under the same keys so that fromJson can take it
 * again, and works out the label to print.
 */
#include "core/models/simulation_alternative.h"

#include "core/models/sim_json.h"

namespace kelvra {

SimulationAlternative SimulationAlternative::fromJson(const Json &json)
{
    sim_json::requireObject(json, "an alternative");
    SimulationAlternative a;
    // Text form, so a numeric id 12 becomes "12" and a missing id becomes empty instead of
    // failing.
    a.id = sim_json::asText(json, "id");
    a.text = sim_json::optionalText(json, "text");
    a.imageUrl = sim_json::optionalText(json, "image_url");
    a.orderIndex = sim_json::integer(json, "order_index", 0);
    return a;
}

Json SimulationAlternative::toJson() const
{
    Json out = Json::object();
    out["id"] = id;
    out["text"] = text ? Json(*text) : Json(nullptr);
    out["image_url"] = imageUrl ? Json(*imageUrl) : Json(nullptr);
    out["order_index"] = orderIndex;
    return out;
}

QString SimulationAlternative::letter() const
{
    if (id.size() == 1 && id.at(0) >= QLatin1Char('A') && id.at(0) <= QLatin1Char('E'))
        return id;
    // Position 2 gives 'A' + 2, a C. A lowercase or longer id also ends up here.
    if (orderIndex >= 0 && orderIndex <= 4)
        return QString(QChar(u'A' + char16_t(orderIndex)));
    return QString::number(orderIndex + 1);
}

} // namespace kelvra
