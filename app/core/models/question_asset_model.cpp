/*
 * Converts one question figure from JSON and back under the same four keys.
 */
#include "core/models/question_asset_model.h"

#include "core/models/question_json.h"

namespace kelvra {

namespace qj = question_json;

QuestionAssetModel QuestionAssetModel::fromJson(const Json &json)
{
    QuestionAssetModel a;
    a.id = qj::requiredText(json, "id");
    a.questionId = qj::requiredText(json, "question_id");
    a.assetUrl = qj::requiredText(json, "asset_url");
    // A missing or unreadable order gives 0 instead of failing, so it never costs the question its
    // figure.
    a.orderIndex = qj::lenientInt(json, "order_index");
    return a;
}

Json QuestionAssetModel::toJson() const
{
    return Json{{"id", id}, {"question_id", questionId}, {"asset_url", assetUrl}, {"order_index", orderIndex}};
}

} // namespace kelvra
