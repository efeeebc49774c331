/*
 * Maps one answer alternative from and to JSON under the same five keys, and tells whether it has
 * anything to show.
 */
#include "features/screens/questions/models/alternative_model.h"

#include "features/screens/questions/models/question_json.h"

namespace kelvra {

using namespace question_json;

namespace {
Json orNull(const std::optional<QString> &v)
{
    // An absent value is written as an explicit null, so the key stays in the object.
    return v ? Json(*v) : Json(nullptr);
}
} // namespace

AlternativeModel AlternativeModel::fromJson(const Json &json)
{
    AlternativeModel a;
    a.id = requiredText(json, "id");
    a.questionId = optionalText(json, "question_id");
    a.text = optionalText(json, "text");
    a.imageUrl = optionalText(json, "image_url");
    a.orderIndex = lenientInt(json, "order_index");
    return a;
}

Json AlternativeModel::toJson() const
{
    return Json{{"id", id}, {"question_id", orNull(questionId)}, {"text", orNull(text)}, {"image_url", orNull(imageUrl)},
                {"order_index", orderIndex}};
}

bool AlternativeModel::hasContent() const
{
    // Empty text does not count as content, whereas an image URL counts as soon as it is set.
    return (text && !text->isEmpty()) || imageUrl.has_value();
}

} // namespace kelvra
