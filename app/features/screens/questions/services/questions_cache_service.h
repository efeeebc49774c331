#pragma once
// The olympiad bank's entries in the TTL JSON cache: the first feed page and the
// filtered pages of each user (they carry the user's own marks, so an answer clears
// them), the subject and olympiad metadata of a day, and single questions.

#include "core/services/cache_service.h"
#include "features/screens/questions/models/olympiad_option.h"
#include "core/models/question_model.h"
#include "features/screens/questions/models/subject_option.h"

#include <QCoroTask>
#include <QList>
#include <chrono>
#include <optional>

namespace kelvra {

class QuestionsCacheService {
public:
    static constexpr std::chrono::seconds kFeedLifetime{300};
    static constexpr std::chrono::seconds kFilterLifetime{600};
    static constexpr std::chrono::seconds kMetadataLifetime{86'400};
    static constexpr std::chrono::seconds kSingleLifetime{900};

    explicit QuestionsCacheService(CacheService cache = {}) : m_cache(cache) {}

    // Reads give nothing for an absent, expired or unreadable entry.
    QCoro::Task<std::optional<QList<QuestionModel>>> getFeedPage(QString userId);
    QCoro::Task<> setFeedPage(QList<QuestionModel> questions, QString userId);
    QCoro::Task<std::optional<QList<QuestionModel>>> getFiltered(QString filterKey, int page, QString userId);
    QCoro::Task<> setFiltered(QString filterKey, int page, QList<QuestionModel> questions, QString userId);
    QCoro::Task<std::optional<QList<SubjectOption>>> getSubjects(QString userId);
    QCoro::Task<> setSubjects(QString userId, QList<SubjectOption> subjects);
    QCoro::Task<std::optional<QList<OlympiadOption>>> getOlympiads(QString userId);
    QCoro::Task<> setOlympiads(QString userId, QList<OlympiadOption> olympiads);
    QCoro::Task<std::optional<QuestionModel>> getQuestionById(QString questionId);
    QCoro::Task<> setQuestionById(QString questionId, QuestionModel question);

    // The user's first feed page (also after the onboarding answers change).
    QCoro::Task<> clearFeed(QString userId);
    // Every filtered page of the user, whatever its filter.
    QCoro::Task<> clearStatusFilterCache(QString userId);
    // Both of the above.
    QCoro::Task<> clearUserQuestionsCache(QString userId);

    // The cache keys (without the box's "cache_" prefix).
    [[nodiscard]] static QString feedKey(const QString &userId);
    [[nodiscard]] static QString filterKey(const QString &filterKey, int page, const QString &userId);

private:
    QCoro::Task<> clearUserKeysByPrefix(QString userId, std::optional<QString> prefixFilter);

    CacheService m_cache;
};

} // namespace kelvra
