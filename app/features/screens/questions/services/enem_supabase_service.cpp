/*
 * Builds the parameters for the ENEM backend functions, awaits the call and turns the JSON reply
 * into models. The static builders and readers do no I/O; the coroutines join them around
 * m_client->rpc(). Failures are handled per call: fetchQuestions() throws, the years and tags are
 * logged and come back empty, fetchById() gives nothing, and submitAnswer() returns an error
 * result that can be shown to the student.
 */
#include "features/screens/questions/services/enem_supabase_service.h"

#include "core/app/log_categories.h"
#include "core/models/question_json.h"
#include "core/models/question_parse_error.h"
#include "features/screens/questions/services/questions_failure.h"
#include "platform/async/async.h"
#include "platform/backend_client/backend_client.h"

#include <algorithm>

namespace kelvra {

namespace qj = question_json;

namespace {

constexpr char kEnemUnexpectedReply[] = "Resposta inesperada do servidor";

Json disciplineList(const OrderedSet<EnemDiscipline> &disciplines)
{
    Json out = Json::array();
    for (EnemDiscipline d : disciplines)
        out.push_back(EnemDisciplineExt::wireValue(d));
    return out;
}

} // namespace

// Limit and offset are sent on each call, while the other keys appear only when their group has a
// value. With nothing selected and a blank search, the map holds just p_limit 10 and p_offset.
Json EnemSupabaseService::questionsParams(const EnemFilterState &f, int offset, const std::optional<QString> &search)
{
    Json p{{"p_limit", kPageSize}, {"p_offset", offset}};
    if (!f.selectedDisciplines.isEmpty())
        p["p_disciplines"] = disciplineList(f.selectedDisciplines);
    if (!f.selectedYears.isEmpty()) {
        Json years = Json::array();
        for (qint64 y : f.selectedYears)
            years.push_back(y);
        p["p_years"] = years;
    }
    if (f.language)
        p["p_language"] = EnemLanguageExt::wireValue(*f.language);
    if (!f.selectedStatuses.isEmpty()) {
        Json statuses = Json::array();
        for (EnemQuestionStatus s : f.selectedStatuses)
            statuses.push_back(EnemQuestionStatusExt::wireValue(s));
        p["p_statuses"] = statuses;
    }
    // Trimming comes before the test, so a search of spaces counts as no search, and "  soma " is
    // sent as "soma".
    const QString trimmed = search ? search->trimmed() : QString();
    if (!trimmed.isEmpty())
        p["p_search"] = trimmed;
    if (!f.selectedTags.isEmpty()) {
        QStringList tags = f.selectedTags.values();
        // Sorting gives the same request for the same selection, whatever order the set lists its
        // tags in: b and a are sent as a, b.
        tags.sort(Qt::CaseSensitive);
        Json list = Json::array();
        for (const QString &t : tags)
            list.push_back(t);
        p["p_tags"] = list;
    }
    // The filter translates its difficulties into database integers, and the emptiness test is
    // made on that translated list.
    const QList<int> difficulties = f.difficultyDbValues();
    if (!difficulties.isEmpty()) {
        Json list = Json::array();
        for (int v : difficulties)
            list.push_back(v);
        p["p_difficulties"] = list;
    }
    return p;
}

Json EnemSupabaseService::tagsParams(const OrderedSet<EnemDiscipline> &disciplines, const std::optional<QString> &search)
{
    Json p = Json::object();
    if (!disciplines.isEmpty())
        p["p_disciplines"] = disciplineList(disciplines);
    const QString trimmed = search ? search->trimmed() : QString();
    if (!trimmed.isEmpty())
        p["p_search"] = trimmed;
    // Set without a condition, so a call with no discipline and no search still limits the reply
    // to 300 tags.
    p["p_limit"] = kTagLimit;
    return p;
}

// A reply that is not an array reads as no questions. Inside an array, a row that is not an object
// or raises QuestionParseError is dropped alone: ten rows with one bad one give nine questions. A
// result shorter than kPageSize therefore does not prove that the backend sent a short page.
QList<EnemQuestionModel> EnemSupabaseService::readQuestions(const Json &reply)
{
    QList<EnemQuestionModel> out;
    if (!reply.is_array())
        return out;
    for (const Json &row : reply) {
        if (!row.is_object())
            continue;
        try {
            out << EnemQuestionModel::fromRpc(row);
        } catch (const QuestionParseError &) {
        }
    }
    return out;
}

QList<qint64> EnemSupabaseService::readYears(const Json &reply)
{
    QList<qint64> out;
    if (!reply.is_array())
        return out;
    for (const Json &row : reply) {
        // Zero stands for unreadable: a row without "year", or with text that is no number, keeps
        // it and is dropped by the check below.
        qint64 year = 0;
        if (row.is_object() && row.contains("year")) {
            const Json &v = row.at("year");
            // The year may arrive as a number or as text; 2019 and " 2019 " both give 2019.
            year = v.is_number_integer() ? v.get<qint64>() : qj::parseDecimal(qj::textForm(v).trimmed()).value_or(0);
        }
        if (year > 0)
            out << year;
    }
    return out;
}

QList<EnemTagOption> EnemSupabaseService::readTags(const Json &reply)
{
    QList<EnemTagOption> out;
    if (!reply.is_array())
        return out;
    for (const Json &row : reply) {
        if (!row.is_object())
            continue;
        try {
            EnemTagOption tag = EnemTagOption::fromJson(row);
            // A tag without a name is left out even though it parsed.
            if (!tag.name.isEmpty())
                out << tag;
        } catch (const QuestionParseError &) {
        }
    }
    return out;
}

QCoro::Task<QList<EnemQuestionModel>> EnemSupabaseService::fetchQuestions(EnemFilterState filter, int offset,
                                                                         std::optional<QString> search)
{
    // Declared outside the try so that the reply is still there afterwards. Only building the
    // parameters and the call itself are turned into QuestionsFailure; bad rows are dealt with by
    // readQuestions().
    Json reply;
    try {
        const Json params = questionsParams(filter, offset, search);
        reply = co_await m_client->rpc(QStringLiteral("get_enem_questions"), params);
    } catch (...) {
        throw QuestionsFailure::from(std::current_exception());
    }
    co_return readQuestions(reply);
}

QCoro::Task<QList<qint64>> EnemSupabaseService::fetchAvailableYears()
{
    // Reading the reply is inside the try as well, so an error there ends in the same log line and
    // empty list as a failed call.
    try {
        const Json reply = co_await m_client->rpc(QStringLiteral("get_enem_available_years"));
        co_return readYears(reply);
    } catch (...) {
        qCWarning(lcQuestions) << "⚠️ ENEM years failed:" << describeError(std::current_exception());
    }
    // Reached only after a failure. The caller sees the same empty list as when the backend has no
    // years.
    co_return QList<qint64>();
}

QCoro::Task<QList<EnemTagOption>> EnemSupabaseService::fetchTags(OrderedSet<EnemDiscipline> disciplines,
                                                                std::optional<QString> search)
{
    // Follows fetchAvailableYears(): a failure is logged and the caller gets an empty list, with
    // no exception to handle.
    try {
        const Json params = tagsParams(disciplines, search);
        const Json reply = co_await m_client->rpc(QStringLiteral("get_enem_tags"), params);
        co_return readTags(reply);
    } catch (...) {
        qCWarning(lcQuestions) << "⚠️ ENEM tags failed:" << describeError(std::current_exception());
    }
    co_return QList<EnemTagOption>();
}

QCoro::Task<std::optional<EnemQuestionModel>> EnemSupabaseService::fetchById(qint64 questionId)
{
    try {
        const Json params{{"p_question_id", questionId}};
        const Json reply = co_await m_client->rpc(QStringLiteral("get_enem_question_by_id"), params);
        // The backend answers with a list even for one id, and the first row is used. An empty
        // list, another shape, a failed call and a row that does not parse all end in nullopt.
        if (reply.is_array() && !reply.empty() && reply.front().is_object())
            co_return EnemQuestionModel::fromRpc(reply.front());
    } catch (...) {
    }
    co_return std::nullopt;
}

QCoro::Task<EnemAnswerResult> EnemSupabaseService::submitAnswer(qint64 questionId, QString letter, int timeSpentSec,
                                                                QString attemptId)
{
    try {
        Json params{{"p_question_id", questionId}, {"p_selected_letter", letter}, {"p_time_spent", timeSpentSec}};
        if (!attemptId.isEmpty())
            params["p_attempt_id"] = attemptId;
        const Json reply = co_await m_client->rpc(QStringLiteral("submit_enem_answer"), params);
        // The shape is tested before parsing, so a reply such as null or a list becomes a failed
        // result with the general message.
        if (!reply.is_object())
            co_return EnemAnswerResult::error(QString::fromLatin1(kEnemUnexpectedReply));
        co_return EnemAnswerResult::fromJson(reply);
    } catch (const QuestionParseError &) {
        // The student reads the message of a failed result: a reply that does not read
        // is told as one, not as the parser's diagnostics.
        co_return EnemAnswerResult::error(QString::fromLatin1(kEnemUnexpectedReply));
    } catch (...) {
        // Other errors, such as a failed call, go through QuestionsFailure to get their message.
        // This handler has to stay last, because a catch-all placed first would leave no room for
        // the parse error's own case.
        co_return EnemAnswerResult::error(QuestionsFailure::from(std::current_exception()).message());
    }
}

} // namespace kelvra
