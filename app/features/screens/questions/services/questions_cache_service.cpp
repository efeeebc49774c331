/*
 * Keeps question data in CacheService as JSON: each user's first feed page, filtered pages,
 * subject and olympiad lists, and single questions. Lists are written with listJson() and read
 * back with cachedList(). The feed and filter prefixes serve both to build keys and to find them
 * again in clearUserKeysByPrefix(), so a change to their form affects storing and clearing
 * together.
 */
#include "features/screens/questions/services/questions_cache_service.h"

#include <algorithm>

namespace kelvra {

namespace {

constexpr char kBoxPrefix[] = "cache_";

QString feedPrefix(const QString &userId)
{
    // The "_p" after the id also keeps users apart: "questions_feed_7_p" does not match the keys
    // of user 71.
    return QStringLiteral("questions_feed_") + userId + QStringLiteral("_p");
}

QString filterPrefix(const QString &userId)
{
    return QStringLiteral("questions_filter_") + userId + QLatin1Char('_');
}

template<typename T>
Json listJson(const QList<T> &items)
{
    Json out = Json::array();
    for (const T &item : items)
        out.push_back(item.toJson());
    return out;
}

// A stored list read back; any entry that no longer parses makes the whole entry absent.
template<typename T>
QList<T> cachedList(const Json &json)
{
    // The throw is the signal to the cache's get(), which receives this function as its parser.
    if (!json.is_array())
        throw std::invalid_argument("not a list");
    QList<T> out;
    for (const Json &row : json)
        out << T::fromJson(row);
    return out;
}

} // namespace

QString QuestionsCacheService::feedKey(const QString &userId)
{
    // Only page 0 of the feed has a key; user 7 gets "questions_feed_7_p0".
    return feedPrefix(userId) + QLatin1Char('0');
}

QString QuestionsCacheService::filterKey(const QString &key, int page, const QString &userId)
{
    // For user 7 and page 2 the key is "questions_filter_7_", the digest of the filter key, then
    // "_p2". The user comes first so that one prefix covers all of that user's filters and pages.
    return filterPrefix(userId) + CacheService::digest(key) + QStringLiteral("_p") + QString::number(page);
}

QCoro::Task<std::optional<QList<QuestionModel>>> QuestionsCacheService::getFeedPage(QString userId)
{
    co_return co_await m_cache.get(feedKey(userId), cachedList<QuestionModel>, kFeedLifetime);
}

QCoro::Task<> QuestionsCacheService::setFeedPage(QList<QuestionModel> questions, QString userId)
{
    co_await m_cache.set(feedKey(userId), listJson(questions), kFeedLifetime);
}

QCoro::Task<std::optional<QList<QuestionModel>>> QuestionsCacheService::getFiltered(QString key, int page, QString userId)
{
    co_return co_await m_cache.get(filterKey(key, page, userId), cachedList<QuestionModel>, kFilterLifetime);
}

QCoro::Task<> QuestionsCacheService::setFiltered(QString key, int page, QList<QuestionModel> questions, QString userId)
{
    co_await m_cache.set(filterKey(key, page, userId), listJson(questions), kFilterLifetime);
}

QCoro::Task<std::optional<QList<SubjectOption>>> QuestionsCacheService::getSubjects(QString userId)
{
    // setSubjects() spells out the same key, and the two must change together or reads will miss
    // what was written. Raising the number in it leaves entries stored under the old key unread.
    co_return co_await m_cache.get(QStringLiteral("questions_subjects_v2_") + userId, cachedList<SubjectOption>, kMetadataLifetime);
}

QCoro::Task<> QuestionsCacheService::setSubjects(QString userId, QList<SubjectOption> subjects)
{
    co_await m_cache.set(QStringLiteral("questions_subjects_v2_") + userId, listJson(subjects), kMetadataLifetime);
}

QCoro::Task<std::optional<QList<OlympiadOption>>> QuestionsCacheService::getOlympiads(QString userId)
{
    // The key is repeated in setOlympiads() and carries its own number, independent of the one for
    // subjects.
    co_return co_await m_cache.get(QStringLiteral("questions_olympiads_v3_") + userId, cachedList<OlympiadOption>,
                                   kMetadataLifetime);
}

QCoro::Task<> QuestionsCacheService::setOlympiads(QString userId, QList<OlympiadOption> olympiads)
{
    co_await m_cache.set(QStringLiteral("questions_olympiads_v3_") + userId, listJson(olympiads), kMetadataLifetime);
}

QCoro::Task<std::optional<QuestionModel>> QuestionsCacheService::getQuestionById(QString questionId)
{
    // This key holds no user id, so the entry is shared between users and the clearing methods
    // below do not touch it.
    co_return co_await m_cache.get(QStringLiteral("questions_single_") + questionId, QuestionModel::fromJson, kSingleLifetime);
}

QCoro::Task<> QuestionsCacheService::setQuestionById(QString questionId, QuestionModel question)
{
    co_await m_cache.set(QStringLiteral("questions_single_") + questionId, question.toJson(), kSingleLifetime);
}

QCoro::Task<> QuestionsCacheService::clearFeed(QString userId)
{
    co_await clearUserKeysByPrefix(userId, feedPrefix(userId));
}

QCoro::Task<> QuestionsCacheService::clearStatusFilterCache(QString userId)
{
    co_await clearUserKeysByPrefix(userId, filterPrefix(userId));
}

QCoro::Task<> QuestionsCacheService::clearUserQuestionsCache(QString userId)
{
    // Without a prefix both the feed and the filtered pages go; the subject and olympiad lists
    // stay.
    co_await clearUserKeysByPrefix(userId, std::nullopt);
}

QCoro::Task<> QuestionsCacheService::clearUserKeysByPrefix(QString userId, std::optional<QString> prefixFilter)
{
    const QString box = QString::fromLatin1(kBoxPrefix);
    // Stored keys are listed with the box prefix, so it is put in front of each prefix before
    // comparing.
    QStringList prefixes;
    if (prefixFilter)
        prefixes << box + *prefixFilter;
    else
        prefixes << box + feedPrefix(userId) << box + filterPrefix(userId);
    // A cache error stops the clearing and is not passed on to the caller.
    try {
        // The keys are held in a local set, so removing entries during the loop does not disturb
        // the iteration.
        const QSet<QString> keys = co_await m_cache.getAllKeys();
        for (const QString &key : keys) {
            const bool matches = std::any_of(prefixes.cbegin(), prefixes.cend(), [&](const QString &p) { return key.startsWith(p); });
            if (matches) {
                // clear() takes the key without the box prefix: "cache_questions_feed_7_p0" is cut
                // to "questions_feed_7_p0".
                const QString own = key.mid(box.size());
                co_await m_cache.clear(own);
            }
        }
    } catch (...) {
    }
}

} // namespace kelvra
