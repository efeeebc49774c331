/*
 * Reads the grader's remarks from JSON, turning list entries into text and a missing comment into
 * an empty one.
 */
#include "core/models/discursive_feedback.h"

#include "core/models/question_json.h"

namespace kelvra {

namespace {
QStringList feedbackEntries(const Json &json, const char *key)
{
    QStringList out;
    const auto it = json.find(key);
    if (it == json.end() || !it->is_array())
        return out;
    // Each entry is kept, in order and whatever its type, so the list is as long as the array.
    for (const Json &entry : *it)
        out.append(question_json::textForm(entry));
    return out;
}
} // namespace

DiscursiveFeedback DiscursiveFeedback::fromJson(const Json &json)
{
    DiscursiveFeedback f;
    f.strongPoints = feedbackEntries(json, "good");
    f.pointsToImprove = feedbackEntries(json, "bad");
    f.generalComment = question_json::optionalText(json, "general").value_or(QString());
    return f;
}

} // namespace kelvra
