/*
 * Turns two backend procedures into typed values: one reads the day's question, the other sends an
 * answer. Both coroutines wait for the reply and pass it to a plain parsing function that throws
 * when the reply cannot be used, so the caller sees either a parsed value or an exception.
 * answerOf() serves both paths, since an earlier answer and a new one carry the same fields.
 */
#include "features/pages/today/services/daily_question_service.h"

#include "core/supabase/supabase_backend.h"

#include <stdexcept>

namespace kelvra {

TodayQodAnswer DailyQuestionService::answerOf(const Json &object)
{
    TodayQodAnswer a;
    a.alternativeId = readString(object, "alternative_id");
    // A reply without this flag counts as a wrong answer.
    a.correct = object.value("is_correct", false);
    a.correctAlternativeId = readString(object, "correct_alternative_id");
    a.xpEarned = int(readInt(object, "xp_earned"));
    a.solution = readString(object, "solution");
    return a;
}

TodayQuestion DailyQuestionService::questionOf(const Json &reply)
{
    if (!reply.is_object())
        throw std::runtime_error("question of the day: reply is not an object");
    TodayQuestion q;
    q.day = readString(reply, "day");
    // A missing or null question is not an error: the model keeps its defaults. The same goes for
    // the answer below, which then stays unset.
    if (const auto it = reply.find("question"); it != reply.end() && it->is_object())
        q.question = QuestionModel::fromJson(*it);
    if (const auto it = reply.find("answer"); it != reply.end() && it->is_object())
        q.answer = answerOf(*it);
    return q;
}

namespace {
// Built outside the coroutines: the compiler mishandles string-literal keys in their frames.
Json dailyAnswerParams(const QString &questionId, const QString &alternativeId)
{
    return Json{{"p_question_id", questionId}, {"p_alternative_id", alternativeId}};
}

DailyAnswerReply dailyAnswerReply(const Json &reply)
{
    // A reply without a success flag is refused too, so a failed call cannot pass for a wrong
    // answer.
    if (!reply.is_object() || !reply.value("success", false))
        throw std::runtime_error("question of the day: answer refused");
    DailyAnswerReply out;
    // The answer's fields lie at the top level of this reply, not under an "answer" key as in
    // today's question.
    out.answer = DailyQuestionService::answerOf(reply);
    out.alreadyAnswered = reply.value("already_answered", false);
    if (const auto it = reply.find("streak"); it != reply.end() && it->is_object())
        out.streak = *it;
    return out;
}
} // namespace

QCoro::Task<TodayQuestion> DailyQuestionService::today()
{
    const Json reply = co_await SupabaseBackend::client().rpc(QStringLiteral("get_question_of_the_day"), Json::object());
    co_return questionOf(reply);
}

QCoro::Task<DailyAnswerReply> DailyQuestionService::answer(QString questionId, QString alternativeId)
{
    const Json reply = co_await SupabaseBackend::client().rpc(QStringLiteral("answer_question_of_the_day"),
                                                              dailyAnswerParams(questionId, alternativeId));
    co_return dailyAnswerReply(reply);
}

} // namespace kelvra
