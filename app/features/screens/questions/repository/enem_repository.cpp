/*
 * Serves ENEM questions, exam years, tags and answers by asking a cache or an in-memory memo first
 * and the backend service second. Fetched results are stored only when they are not empty, so an
 * empty answer is asked for again next time. The methods are coroutines that use members after
 * suspending, so the repository must outlive the tasks it returns.
 */
#include "features/screens/questions/repository/enem_repository.h"

#include "core/supabase/auth_service.h"
#include "core/supabase/supabase_backend.h"

#include <QStringList>

namespace kelvra {

EnemRepository::EnemRepository() : m_service(SupabaseBackend::client())
{
}

std::optional<QString> EnemRepository::currentUserId()
{
    const auto user = AuthService(SupabaseBackend::client()).currentUser();
    if (!user || user->id.isEmpty())
        return std::nullopt;
    return user->id;
}

QCoro::Task<QList<EnemQuestionModel>> EnemRepository::getQuestions(EnemFilterState filter, int page, QString search)
{
    // Taken once, so the page is read from and stored under the same user even if the sign-in
    // changes during the fetch.
    const std::optional<QString> uid = currentUserId();
    if (!uid)
        co_return QList<EnemQuestionModel>();
    const std::optional<QString> sent = search.isEmpty() ? std::nullopt : std::optional<QString>(search);
    // Pages count from 0, so page 2 skips two full pages of rows.
    const int offset = page * EnemSupabaseService::kPageSize;
    // Pages filtered by answer status change with every answer: never cached.
    if (!filter.selectedStatuses.isEmpty())
        co_return co_await m_service.fetchQuestions(filter, offset, sent);
    // The search goes in exactly as given, without the trimming and lower-casing that getTags
    // does; a different spelling makes a separate entry.
    const QString key = filter.cacheKey() + QLatin1Char('|') + search;
    std::optional<QList<EnemQuestionModel>> cached = co_await m_cache.getPage(key, page, *uid);
    if (cached)
        co_return *cached;
    QList<EnemQuestionModel> rows = co_await m_service.fetchQuestions(filter, offset, sent);
    if (!rows.isEmpty())
        co_await m_cache.setPage(key, page, rows, *uid);
    co_return rows;
}

QCoro::Task<std::optional<EnemQuestionModel>> EnemRepository::getQuestionById(qint64 id)
{
    co_return co_await m_service.fetchById(id);
}

QCoro::Task<QList<qint64>> EnemRepository::getAvailableYears()
{
    // No user id is involved: the years are shared, and a signed-out caller gets them too.
    std::optional<QList<qint64>> cached = co_await m_cache.getYears();
    if (cached && !cached->isEmpty())
        co_return *cached;
    QList<qint64> years = co_await m_service.fetchAvailableYears();
    if (!years.isEmpty())
        co_await m_cache.setYears(years);
    co_return years;
}

QString EnemRepository::tagMemoKey(const OrderedSet<EnemDiscipline> &disciplines, const QString &search)
{
    QStringList slugs;
    for (EnemDiscipline d : disciplines)
        slugs << EnemDisciplineExt::wireValue(d);
    // Sorting makes the order in which areas were picked irrelevant. With no areas, " Fis " gives
    // "|fis".
    slugs.sort(Qt::CaseSensitive);
    return slugs.join(QLatin1Char(',')) + QLatin1Char('|') + search.trimmed().toLower();
}

QCoro::Task<QList<EnemTagOption>> EnemRepository::getTags(OrderedSet<EnemDiscipline> disciplines, QString search)
{
    const QString normalised = search.trimmed().toLower();
    const QString key = tagMemoKey(disciplines, normalised);
    if (const auto hit = m_tagMemo.constFind(key); hit != m_tagMemo.constEnd()) {
        QList<EnemTagOption> memoised = *hit; // returning moves: never the memo's own list
        co_return memoised;
    }
    const std::optional<QString> sent = normalised.isEmpty() ? std::nullopt : std::optional<QString>(normalised);
    // No iterator into the memo is held across this wait, since another getTags call may insert
    // into it meanwhile.
    QList<EnemTagOption> tags = co_await m_service.fetchTags(disciplines, sent);
    if (!tags.isEmpty())
        m_tagMemo.insert(key, tags);
    co_return tags;
}

QCoro::Task<EnemAnswerResult> EnemRepository::submitAnswer(qint64 questionId, QString letter, int timeSpentSec, QString attemptId)
{
    EnemAnswerResult result = co_await m_service.submitAnswer(questionId, letter, timeSpentSec, attemptId);
    // A failed answer leaves the cache alone. After a successful one the clearing is awaited, so
    // the caller receives the result only once it has finished.
    if (result.success) {
        if (const std::optional<QString> uid = currentUserId())
            co_await m_cache.clearStatusCache(*uid);
    }
    co_return result;
}

QCoro::Task<> EnemRepository::clearUserCache()
{
    if (const std::optional<QString> uid = currentUserId())
        co_await m_cache.clearUserCache(*uid);
}

} // namespace kelvra
