#include "core/models/ai_question_attachment.h"

#include "core/models/ai_record_json.h"

namespace kelvra {

namespace {

// A text as it is; any other JSON value in its JSON text form; absent or null empty.
QString attachmentIdText(const Json &json)
{
    const Json *value = airecord::present(json, "id");
    if (!value)
        return {};
    if (value->is_string())
        return QString::fromStdString(value->get_ref<const std::string &>());
    return QString::fromStdString(value->dump());
}

} // namespace

Json AiQuestionAttachment::toJson() const
{
    return Json{{"source", source}, {"id", id}, {"label", label}, {"preview", preview}};
}

Json AiQuestionAttachment::toRequestJson() const
{
    return Json{{"source", source}, {"id", id}};
}

AiQuestionAttachment AiQuestionAttachment::fromJson(const Json &json)
{
    return {airecord::text(json, "source", {}), attachmentIdText(json), airecord::text(json, "label", {}),
            airecord::text(json, "preview", {})};
}

} // namespace kelvra
