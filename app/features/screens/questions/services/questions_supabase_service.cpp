/*
 * Builds the parameter maps of the backend calls, awaits the replies and turns their rows into
 * models. The two question lists report a failed call as QuestionsFailure, so the caller can tell
 * it from an empty page. Answer submission puts the failure into its result, while the single
 * question and the filter options fall back to nothing or an empty list. Question lists skip a row
 * that does not parse, but one bad row empties a whole option list.
 */
#include "features/screens/questions/services/questions_supabase_service.h"

#include "core/models/question_parse_error.h"
#include "features/screens/questions/services/questions_failure.h"
#include "platform/backend_client/backend_client.h"

namespace kelvra {

namespace {

// An empty selection becomes null rather than an empty array, which keeps "no filter chosen"
// distinct from a list that matches nothing. The wire function converts one element to the value
// that is sent.
template<typename T, typename Wire>
Json listOrNull(const OrderedSet<T> &set, Wire wire)
{
    if (set.isEmpty())
        return nullptr;
    Json out = Json::array();
    for (const T &v : set)
        out.push_back(wire(v));
    return out;
}

// Reads row by row, so one bad row costs only itself: of ten rows with one unparsable, nine come
// back in their order. A reply that is not an array gives an empty list. Only QuestionParseError
// is absorbed here.
template<typename Parse>
QList<QuestionModel> readRows(const Json &reply, Parse parse)
{
    QList<QuestionModel> out;
    if (!reply.is_array())
        return out;
    for (const Json &row : reply) {
        if (!row.is_object())
            continue;
        try {
            out << parse(row);
        } catch (const QuestionParseError &) {
        }
    }
    return out;
}

constexpr char kUnexpectedReply[] = "Resposta inesperada do servidor";

} // namespace

Json QuestionsSupabaseService::feedParams(const QStringList &excludeIds)
{
    Json ids = nullptr;
    if (!excludeIds.isEmpty()) {
        ids = Json::array();
        for (const QString &id : excludeIds)
            ids.push_back(id);
    }
    // Page size and offset are the same on every call, so only the excluded ids set one feed
    // request apart from the next.
    return Json{{"p_limit", kPageSize}, {"p_offset", 0}, {"p_exclude_ids", ids}};
}

Json QuestionsSupabaseService::filteredParams(const QuestionFilterState &f, int offset, const std::optional<QString> &search)
{
    Json difficulties = nullptr;
    // One band can stand for several stored numbers, so they are flattened into a single array;
    // listOrNull adds one entry per element and would nest them. No band selected leaves null.
    if (!f.selectedDifficulties.isEmpty()) {
        difficulties = Json::array();
        for (OlympiadDifficulty band : f.selectedDifficulties) {
            for (int v : OlympiadDifficultyExt::dbValues(band))
                difficulties.push_back(v);
        }
    }
    // Search text made only of spaces counts as no search and is sent as null; "  prova " is sent
    // as "prova".
    const QString trimmed = search ? search->trimmed() : QString();
    const auto text = [](const QString &s) { return s; };
    return Json{{"p_limit", kPageSize},
                {"p_offset", offset},
                {"p_statuses", listOrNull(f.selectedStatuses, QuestionStatusExt::dbValue)},
                {"p_olympiad_ids", listOrNull(f.selectedOlympiadIds, text)},
                {"p_subject_ids", listOrNull(f.selectedSubjectIds, text)},
                {"p_levels", listOrNull(f.selectedLevels, OlympiadLevelExt::dbValue)},
                {"p_difficulties", difficulties},
                {"p_years", listOrNull(f.selectedYears, [](qint64 y) { return y; })},
                {"p_question_types", listOrNull(f.selectedQuestionTypes, QuestionTypeExt::dbValue)},
                {"p_stages", listOrNull(f.selectedStages, OlympiadStageExt::dbValue)},
                {"p_search", trimmed.isEmpty() ? Json(nullptr) : Json(trimmed)}};
}

QCoro::Task<QList<QuestionModel>> QuestionsSupabaseService::fetchFeed(QStringList excludeIds)
{
    Json reply;
    try {
        // A named local stays in the coroutine frame while the call is suspended, so the map
        // outlives the wait for the reply.
        const Json params = feedParams(excludeIds);
        reply = co_await m_client->rpc(QStringLiteral("get_personalized_feed_v2"), params);
    } catch (...) {
        // Translation happens inside the handler, because current_exception() gives the error only
        // while it is being handled.
        throw QuestionsFailure::from(std::current_exception());
    }
    co_return readRows(reply, QuestionModel::fromFeedJson);
}

QCoro::Task<QList<QuestionModel>> QuestionsSupabaseService::fetchFiltered(QuestionFilterState filter, int offset,
                                                                         std::optional<QString> search)
{
    Json reply;
    try {
        const Json params = filteredParams(filter, offset, search);
        reply = co_await m_client->rpc(QStringLiteral("get_filtered_questions_by_status"), params);
    } catch (...) {
        throw QuestionsFailure::from(std::current_exception());
    }
    co_return readRows(reply, QuestionModel::fromJson);
}

QCoro::Task<std::optional<QuestionModel>> QuestionsSupabaseService::fetchQuestionById(QString id)
{
    // The try covers both the call and the parsing, so a missing question, a lost connection and
    // an unreadable reply all end as nullopt and the caller cannot tell them apart.
    try {
        const Json params{{"p_id", id}};
        const Json reply = co_await m_client->rpc(QStringLiteral("get_question_by_id"), params);
        if (reply.is_object())
            co_return QuestionModel::fromJson(reply);
    } catch (...) {
    }
    co_return std::nullopt;
}

QCoro::Task<AnswerResult> QuestionsSupabaseService::submitAnswer(QString alternativeId, QString questionId, int timeSpentSec,
                                                                  QString attemptId)
{
    try {
        Json params{{"p_question_id", questionId}, {"p_alternative_id", alternativeId}, {"p_time_spent", timeSpentSec}};
        // The key is left out altogether for an empty attempt id, not sent as null or as an empty
        // string.
        if (!attemptId.isEmpty())
            params["p_attempt_id"] = attemptId;
        const Json reply = co_await m_client->rpc(QStringLiteral("submit_question_answer"), params);
        if (!reply.is_object()) {
            co_return AnswerResult::error(QString::fromLatin1(kUnexpectedReply));
        }
        co_return AnswerResult::fromJson(reply);
    } catch (const QuestionParseError &) {
        // The student reads the message of a failed result: a reply that does not read
        // is told as one, not as the parser's diagnostics.
        co_return AnswerResult::error(QString::fromLatin1(kUnexpectedReply));
    } catch (...) {
        // The message comes from the same mapping the lists use, so a rate limit or an expired
        // session reads the same to the student here.
        co_return AnswerResult::error(QuestionsFailure::from(std::current_exception()).message());
    }
}

QCoro::Task<QList<SubjectOption>> QuestionsSupabaseService::fetchSubjects()
{
    QList<SubjectOption> out;
    try {
        backend_client::QueryBuilder query = m_client->from(QStringLiteral("subjects"));
        query.select(QStringLiteral("id, name")).order(QStringLiteral("name"));
        const backend_client::QueryResult result = co_await query.execute();
        if (!result.data.is_array())
            co_return out;
        for (const Json &row : result.data) {
            // Returns a new empty list instead of out, which drops the rows already read: a bad
            // third row discards the first two as well.
            if (!row.is_object())
                co_return QList<SubjectOption>();
            out << SubjectOption::fromJson(row);
        }
    } catch (...) {
        co_return QList<SubjectOption>();
    }
    co_return out;
}

QCoro::Task<QList<OlympiadOption>> QuestionsSupabaseService::fetchOlympiads()
{
    QList<OlympiadOption> rows;
    try {
        const Json reply = co_await m_client->rpc(QStringLiteral("get_olympiad_filter_metadata"));
        if (!reply.is_array())
            co_return rows;
        for (const Json &row : reply) {
            if (!row.is_object())
                co_return QList<OlympiadOption>();
            rows << OlympiadOption::fromJson(row);
        }
    } catch (...) {
        co_return QList<OlympiadOption>();
    }
    // Rows are merged only after all of them have been read, so a partial reply never reaches
    // mergeRows.
    co_return OlympiadOption::mergeRows(rows);
}

} // namespace kelvra
