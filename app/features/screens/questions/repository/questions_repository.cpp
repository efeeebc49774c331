/*
 * Routes olympiad bank requests between a cache and the backend service. A plain request goes to
 * the feed, which advances by excluding ids already shown, while a filter or search goes to a list
 * paged by offset. Empty lists are not written to the cache, so they are fetched again. Apart from
 * the detached clearing after an answer, the coroutines use the repository's members after
 * suspending, so it must outlive them.
 */
#include "features/screens/questions/repository/questions_repository.h"

#include "core/supabase/auth_service.h"
#include "core/supabase/supabase_backend.h"
#include "platform/async/async.h"

namespace kelvra {

namespace {
// Owns its copy of the (stateless) cache service, so it may outlive the repository.
QCoro::Task<> clearMarkedPages(QuestionsCacheService cache, QString userId)
{
    // One after the other: the filtered pages are cleared only once the feed's clearing has
    // finished without raising.
    co_await cache.clearFeed(userId);
    co_await cache.clearStatusFilterCache(userId);
}
} // namespace

QuestionsRepository::QuestionsRepository() : m_service(SupabaseBackend::client())
{
}

std::optional<QString> QuestionsRepository::currentUserId() const
{
    const auto user = AuthService(SupabaseBackend::client()).currentUser();
    if (!user || user->id.isEmpty())
        return std::nullopt;
    return user->id;
}

QCoro::Task<QList<QuestionModel>> QuestionsRepository::getQuestions(QuestionFilterState filter, QuestionsPageRequest request)
{
    const std::optional<QString> uid = currentUserId();
    if (!uid)
        co_return QList<QuestionModel>();
    // Either one is enough to leave the feed, so a search with an empty filter also goes to
    // filteredPage.
    if (!filter.isEmpty() || !request.searchQuery.isEmpty())
        co_return co_await filteredPage(*uid, filter, request.page, request.searchQuery);
    // The feed has no page offset, so the number serves only this test. Page 0 with ids already
    // loaded is a continuation: it must not be answered from the cached first page, nor overwrite
    // it.
    const bool firstPage = request.page == 0 && request.alreadyLoadedIds.isEmpty();
    co_return co_await feedPage(*uid, firstPage, request.alreadyLoadedIds);
}

QCoro::Task<QList<QuestionModel>> QuestionsRepository::feedPage(QString userId, bool firstPage, QStringList excludeIds)
{
    if (firstPage) {
        std::optional<QList<QuestionModel>> cached = co_await m_cache.getFeedPage(userId);
        if (cached)
            co_return *cached;
    }
    QList<QuestionModel> page = co_await m_service.fetchFeed(excludeIds);
    if (firstPage && !page.isEmpty())
        co_await m_cache.setFeedPage(page, userId);
    co_return page;
}

QCoro::Task<QList<QuestionModel>> QuestionsRepository::filteredPage(QString userId, QuestionFilterState filter, int page,
                                                                    QString search)
{
    // Pages filtered by answer status change with every answer: never cached.
    const bool cacheable = filter.selectedStatuses.isEmpty();
    // The bar keeps the search apart from the filter's key. The page number is passed to the cache
    // separately, so all pages of one search share this key.
    const QString key = filter.cacheKey() + QLatin1Char('|') + search;
    if (cacheable) {
        std::optional<QList<QuestionModel>> cached = co_await m_cache.getFiltered(key, page, userId);
        if (cached)
            co_return *cached;
    }
    const std::optional<QString> sent = search.isEmpty() ? std::nullopt : std::optional<QString>(search);
    // The offset counts rows: page 0 starts at 0 and page 3 skips three full pages.
    QList<QuestionModel> rows = co_await m_service.fetchFiltered(filter, page * QuestionsSupabaseService::kPageSize, sent);
    // Status-filtered pages must be kept out on writing as well as on reading, so the same flag
    // guards both.
    if (cacheable && !rows.isEmpty())
        co_await m_cache.setFiltered(key, page, rows, userId);
    co_return rows;
}

QCoro::Task<std::optional<QuestionModel>> QuestionsRepository::getQuestionById(QString questionId)
{
    // Looked up by question id alone, with no user id and no sign-in check. A question that is not
    // found is not stored, so the next call asks the backend again.
    std::optional<QuestionModel> cached = co_await m_cache.getQuestionById(questionId);
    if (cached)
        co_return cached;
    std::optional<QuestionModel> fetched = co_await m_service.fetchQuestionById(questionId);
    if (fetched)
        co_await m_cache.setQuestionById(questionId, *fetched);
    co_return fetched;
}

QCoro::Task<AnswerResult> QuestionsRepository::submitAnswer(QString alternativeId, QString questionId, int timeSpentSec,
                                                            QString attemptId)
{
    AnswerResult result = co_await m_service.submitAnswer(alternativeId, questionId, timeSpentSec, attemptId);
    if (result.success) {
        if (const std::optional<QString> uid = currentUserId()) {
            // The pages hold the student's marks; they go while the verdict is shown.
            fireAndForget(clearMarkedPages(m_cache, *uid), "clear answered question pages");
        }
    }
    co_return result;
}

QCoro::Task<QList<SubjectOption>> QuestionsRepository::getSubjects()
{
    // Signed-out callers still get the list, but it is neither read from nor written to the cache,
    // whose entries belong to a user.
    const std::optional<QString> uid = currentUserId();
    if (uid) {
        std::optional<QList<SubjectOption>> cached = co_await m_cache.getSubjects(*uid);
        // An empty cached list counts as a miss, so it cannot hide subjects that the backend has.
        if (cached && !cached->isEmpty())
            co_return *cached;
    }
    QList<SubjectOption> list = co_await m_service.fetchSubjects();
    if (uid && !list.isEmpty())
        co_await m_cache.setSubjects(*uid, list);
    co_return list;
}

QCoro::Task<QList<OlympiadOption>> QuestionsRepository::getOlympiads()
{
    // Read once before the fetch, so the list is stored under the user it was requested for, even
    // if the sign-in changes meanwhile.
    const std::optional<QString> uid = currentUserId();
    if (uid) {
        std::optional<QList<OlympiadOption>> cached = co_await m_cache.getOlympiads(*uid);
        if (cached && !cached->isEmpty())
            co_return *cached;
    }
    QList<OlympiadOption> list = co_await m_service.fetchOlympiads();
    if (uid && !list.isEmpty())
        co_await m_cache.setOlympiads(*uid, list);
    co_return list;
}

QCoro::Task<> QuestionsRepository::clearUserCache()
{
    // With nobody signed in there is no user key to clear, and the task simply completes.
    if (const std::optional<QString> uid = currentUserId())
        co_await m_cache.clearUserQuestionsCache(*uid);
}

} // namespace kelvra
