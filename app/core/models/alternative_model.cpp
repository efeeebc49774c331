/*
 * Maps one alternative between JSON and its fields through the shared question_json helpers, which
 * decide what is required, optional or leniently read.
 */
#include "core/models/alternative_model.h"

#include "core/models/question_json.h"

namespace kelvra {

namespace qj = question_json;

AlternativeModel AlternativeModel::fromJson(const Json &json)
{
    AlternativeModel a;
    a.id = qj::requiredText(json, "id");
    a.questionId = qj::optionalText(json, "question_id");
    a.text = qj::optionalText(json, "text");
    a.imageUrl = qj::optionalText(json, "image_url");
    a.orderIndex = qj::lenientInt(json, "order_index");
    return a;
}

Json AlternativeModel::toJson() const
{
    // All five keys are written each time; the optional texts pass through nullableText instead of
    // being left out.
    return Json{{"id", id}, {"question_id", qj::nullableText(questionId)}, {"text", qj::nullableText(text)}, {"image_url", qj::nullableText(imageUrl)},
                {"order_index", orderIndex}};
}

bool AlternativeModel::hasContent() const
{
    return (text && !text->isEmpty()) || imageUrl.has_value();
}

} // namespace kelvra
