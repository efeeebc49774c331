/*
 * Parses the grading reply for a written answer and refuses it whole when a checked key has the
 * wrong type. Numbers pass through discursiveNumber, and the texts and the flag through the shared
 * question readers; the feedback object is handed to DiscursiveFeedback.
 */
#include "core/models/discursive_answer_result.h"

#include "core/models/question_json.h"
#include "core/models/question_parse_error.h"

#include <cmath>

namespace kelvra {

namespace {
// A number (cut toward zero) or nothing; any other kind fails the reply.
std::optional<qint64> discursiveNumber(const Json &json, const char *key)
{
    const auto it = json.find(key);
    // Null counts as missing, which leaves the choice of default to the caller.
    if (it == json.end() || it->is_null())
        return std::nullopt;
    if (it->is_number_integer())
        return it->get<qint64>();
    if (it->is_number_float()) {
        const double v = it->get<double>();
        if (!std::isfinite(v))
            throw QuestionParseError(QStringLiteral("%1 is not a finite number").arg(QLatin1String(key)));
        // 37.8 becomes 37 and -0.5 becomes 0.
        return qint64(std::trunc(v));
    }
    throw QuestionParseError(QStringLiteral("%1 is not a number").arg(QLatin1String(key)));
}
} // namespace

DiscursiveAnswerResult DiscursiveAnswerResult::fromJson(const Json &json)
{
    if (!json.is_object())
        throw QuestionParseError(QStringLiteral("the grading reply is not an object"));
    DiscursiveAnswerResult r;
    // A reply without scores reads as 0 out of 50, whereas xpEarned stays empty, keeping "not
    // given" apart from 0.
    r.score = discursiveNumber(json, "score").value_or(0);
    r.maxScore = discursiveNumber(json, "maxScore").value_or(50);
    r.analysis = question_json::optionalText(json, "analysisMd");
    // Feedback of another kind is ignored, but a wrong type inside the object still raises and
    // fails the reply.
    if (const auto it = json.find("feedback"); it != json.end() && it->is_object())
        r.feedback = DiscursiveFeedback::fromJson(*it);
    r.xpEarned = discursiveNumber(json, "xpEarned");
    // Carried but not kept; still checked, so a reply of the wrong shape is refused whole.
    (void)question_json::optionalText(json, "questionId");
    (void)question_json::optionalText(json, "source");
    (void)discursiveNumber(json, "xpMax");
    (void)discursiveNumber(json, "xpForQuestion");
    (void)discursiveNumber(json, "profileXp");
    (void)question_json::optionalBool(json, "alreadyAwarded");
    return r;
}

} // namespace kelvra
