#pragma once
// The ENEM bank's entries in the TTL JSON cache: each user's pages of questions (they
// carry the user's own record, so an answer clears them) and the exam years, shared by
// every user of the device.

#include "core/services/cache_service.h"
#include "core/models/enem_question_model.h"

#include <QCoroTask>
#include <QList>
#include <chrono>
#include <optional>

namespace kelvra {

class EnemCacheService {
public:
    static constexpr std::chrono::seconds kPageLifetime{480};
    static constexpr std::chrono::seconds kYearsLifetime{86'400};

    explicit EnemCacheService(CacheService cache = {}) : m_cache(cache) {}

    // Reads give nothing for an absent, expired or unreadable entry.
    QCoro::Task<std::optional<QList<EnemQuestionModel>>> getPage(QString filterKey, int page, QString userId);
    QCoro::Task<> setPage(QString filterKey, int page, QList<EnemQuestionModel> questions, QString userId);
    QCoro::Task<std::optional<QList<qint64>>> getYears();
    QCoro::Task<> setYears(QList<qint64> years);
    // Both remove every cached page of the user; never fail.
    QCoro::Task<> clearStatusCache(QString userId);
    QCoro::Task<> clearUserCache(QString userId) { return clearStatusCache(userId); }

    // The page's key (without the box's "cache_" prefix).
    [[nodiscard]] static QString pageKey(const QString &filterKey, int page, const QString &userId);

private:
    CacheService m_cache;
};

} // namespace kelvra
