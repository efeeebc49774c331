/*
 * Writes change items as JSON for the save and finish procedures; the list form calls the single
 * form for each item and keeps the batch's order, so an empty batch gives an empty array.
 */
#include "features/screens/simulations/models/exam_answer_change.h"

namespace kelvra {

Json ExamAnswerChange::toJson() const
{
    Json struck = Json::array();
    for (const QString &id : elim)
        struck.push_back(id);
    Json out = Json::object();
    out["order"] = order;
    // An unanswered question sends an explicit null, so the key is present either way.
    out["choice"] = choice ? Json(*choice) : Json(nullptr);
    out["elim"] = std::move(struck);
    out["flag"] = flag;
    out["seq"] = seq;
    out["secs"] = secs;
    return out;
}

Json ExamAnswerChange::toJson(const QList<ExamAnswerChange> &batch)
{
    Json out = Json::array();
    for (const ExamAnswerChange &c : batch)
        out.push_back(c.toJson());
    return out;
}

} // namespace kelvra
