/*
 * Turns the reply to a submitted answer into a result, or builds a failed result from a message
 * alone. Absent flags read as false and absent XP as zero, so a sparse reply never looks like a
 * success.
 */
#include "features/screens/questions/models/enem_answer_result.h"

#include "core/models/question_json.h"
#include "core/models/question_parse_error.h"

namespace kelvra {

namespace qj = question_json;

EnemAnswerResult EnemAnswerResult::fromJson(const Json &json)
{
    EnemAnswerResult r;
    r.success = qj::optionalBool(json, "success").value_or(false);
    r.isCorrect = qj::optionalBool(json, "is_correct").value_or(false);
    r.correctLetter = qj::optionalText(json, "correct_letter");
    (void)qj::optionalBool(json, "is_first_attempt");
    if (qj::present(json, "xp_earned")) {
        const Json &xp = json.at("xp_earned");
        if (!xp.is_number_integer())
            throw QuestionParseError(QStringLiteral("\"xp_earned\" must be an integer"));
        r.xpEarned = xp.get<qint64>();
    }
    r.message = qj::optionalText(json, "message");
    // A block that is not an object is left unset instead of failing the parse.
    if (const auto stats = json.find("community_stats"); stats != json.end() && stats->is_object())
        r.communityStats = CommunityStats::fromJson(*stats);
    if (const auto streak = json.find("streak"); streak != json.end() && streak->is_object())
        r.streak = *streak;
    return r;
}

EnemAnswerResult EnemAnswerResult::error(const QString &message)
{
    // The defaults already say failure: both flags false, no XP, no letter.
    EnemAnswerResult r;
    r.message = message;
    return r;
}

QString EnemAnswerResult::toString() const
{
    // The first arg() fills %1 to %3 in one pass; the number then takes the remaining %4.
    return QStringLiteral("EnemAnswerResult(success: %1, isCorrect: %2, letter: %3, xp: %4)")
        .arg(success ? "true" : "false", isCorrect ? "true" : "false", correctLetter.value_or(QStringLiteral("null")))
        .arg(xpEarned);
}

} // namespace kelvra
