#include "features/screens/ai/models/ai_question_attachment.h"

namespace kelvra {

namespace {

// A text as it is; a number or a flag as JSON writes it; anything else (null, missing,
// a list or a map) empty.
QString attachmentText(const Json &json, const char *key)
{
    if (!json.is_object())
        return {};
    const auto it = json.find(key);
    if (it == json.end() || it->is_null() || it->is_object() || it->is_array())
        return {};
    if (it->is_string())
        return it->get<QString>();
    return QString::fromStdString(it->dump());
}

} // namespace

Json AiQuestionAttachment::toJson() const
{
    return Json{{"source", source}, {"id", id}, {"label", label}, {"preview", preview}};
}

AiQuestionAttachment AiQuestionAttachment::fromJson(const Json &json)
{
    return {attachmentText(json, "source"), attachmentText(json, "id"), attachmentText(json, "label"),
            attachmentText(json, "preview")};
}

} // namespace kelvra
