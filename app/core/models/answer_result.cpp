/*
 * Reads the server's reply to a submitted answer, or builds a failed result locally from a
 * message. A reply that lacks the flags reads as unsuccessful and incorrect, and the two nested
 * blocks are taken up when they are objects.
 */
#include "core/models/answer_result.h"

#include "core/models/question_json.h"
#include "core/models/question_parse_error.h"

namespace kelvra {

namespace qj = question_json;

AnswerResult AnswerResult::fromJson(const Json &json)
{
    AnswerResult r;
    r.success = qj::optionalBool(json, "success").value_or(false);
    r.isCorrect = qj::optionalBool(json, "is_correct").value_or(false);
    r.correctAlternativeId = qj::optionalText(json, "correct_alternative_id");
    if (qj::present(json, "xp_earned")) {
        // Presence is checked first because at() throws its own exception for a missing key;
        // without the key the default of 0 stays.
        const Json &xp = json.at("xp_earned");
        if (!xp.is_number_integer())
            throw QuestionParseError(QStringLiteral("\"xp_earned\" must be an integer"));
        r.xpEarned = xp.get<qint64>();
    }
    r.message = qj::optionalText(json, "message");
    // A value that is not an object is ignored here, whereas a wrongly typed "xp_earned" fails the
    // whole read.
    if (const auto stats = json.find("community_stats"); stats != json.end() && stats->is_object())
        r.communityStats = CommunityStats::fromJson(*stats);
    r.solution = qj::optionalText(json, "solution");
    if (const auto streak = json.find("streak"); streak != json.end() && streak->is_object())
        r.streak = *streak;
    return r;
}

AnswerResult AnswerResult::error(const QString &message)
{
    // Success and correctness keep their false defaults and the XP stays 0, so just the message
    // needs setting.
    AnswerResult r;
    r.message = message;
    return r;
}

bool AnswerResult::hasSolution() const
{
    // A solution made of white space counts as none.
    return solution && !solution->trimmed().isEmpty();
}

QString AnswerResult::toString() const
{
    return QStringLiteral("AnswerResult(success: %1, isCorrect: %2, xp: %3)")
        .arg(success ? "true" : "false", isCorrect ? "true" : "false")
        .arg(xpEarned);
}

} // namespace kelvra
