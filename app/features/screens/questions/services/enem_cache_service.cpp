/*
 * Stores ENEM question pages and the exam years as JSON through CacheService, and hands it the
 * functions that parse them back. Page keys carry the user id in their prefix, which lets
 * clearStatusCache() remove one user's pages and leave the shared years alone.
 */
#include "features/screens/questions/services/enem_cache_service.h"

#include <stdexcept>

namespace kelvra {

namespace {

constexpr char kEnemBoxPrefix[] = "cache_";

QString enemPagePrefix(const QString &userId)
{
    // The closing underscore separates users: "enem_questions_7_" does not match a key that starts
    // with "enem_questions_71_".
    return QStringLiteral("enem_questions_") + userId + QLatin1Char('_');
}

QList<EnemQuestionModel> cachedEnemPage(const Json &json)
{
    if (!json.is_array())
        throw std::invalid_argument("not a list");
    QList<EnemQuestionModel> out;
    // A row that fails to parse throws out of the loop, so a page is read whole or not at all.
    for (const Json &row : json)
        out << EnemQuestionModel::fromRpc(row);
    return out;
}

QList<qint64> cachedYears(const Json &json)
{
    if (!json.is_array())
        throw std::invalid_argument("not a list");
    QList<qint64> out;
    for (const Json &v : json) {
        if (!v.is_number_integer())
            throw std::invalid_argument("a year that is not an integer");
        out << v.get<qint64>();
    }
    return out;
}

} // namespace

QString EnemCacheService::pageKey(const QString &filterKey, int page, const QString &userId)
{
    return enemPagePrefix(userId) + CacheService::digest(filterKey) + QStringLiteral("_p") + QString::number(page);
}

QCoro::Task<std::optional<QList<EnemQuestionModel>>> EnemCacheService::getPage(QString filterKey, int page, QString userId)
{
    co_return co_await m_cache.get(pageKey(filterKey, page, userId), cachedEnemPage, kPageLifetime);
}

QCoro::Task<> EnemCacheService::setPage(QString filterKey, int page, QList<EnemQuestionModel> questions, QString userId)
{
    Json list = Json::array();
    for (const EnemQuestionModel &q : questions)
        list.push_back(q.toJson());
    co_await m_cache.set(pageKey(filterKey, page, userId), list, kPageLifetime);
}

QCoro::Task<std::optional<QList<qint64>>> EnemCacheService::getYears()
{
    co_return co_await m_cache.get(QStringLiteral("enem_years"), cachedYears, kYearsLifetime);
}

QCoro::Task<> EnemCacheService::setYears(QList<qint64> years)
{
    Json list = Json::array();
    for (qint64 y : years)
        list.push_back(y);
    co_await m_cache.set(QStringLiteral("enem_years"), list, kYearsLifetime);
}

QCoro::Task<> EnemCacheService::clearStatusCache(QString userId)
{
    const QString box = QString::fromLatin1(kEnemBoxPrefix);
    const QString prefix = box + enemPagePrefix(userId);
    // An exception from the cache ends the clearing here and does not reach the caller.
    try {
        const QSet<QString> keys = co_await m_cache.getAllKeys();
        for (const QString &key : keys) {
            if (key.startsWith(prefix)) {
                // Listed keys carry the box prefix but clear() takes them without it:
                // "cache_enem_questions_7_x" becomes "enem_questions_7_x".
                const QString own = key.mid(box.size());
                co_await m_cache.clear(own);
            }
        }
    } catch (...) {
    }
}

} // namespace kelvra
