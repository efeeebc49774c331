#pragma once
// The ENEM bank's data access: pages under a filter and search behind a per-user cache
// (pages filtered by answer status are always fetched), the exam years for a day, the
// content tags memoised for the repository's life, single questions, and answers, after
// which the user's cached pages (which carry the user's record) are dropped.
// Virtual so that a controller can be driven by a scripted stand-in.

#include "features/screens/questions/services/enem_cache_service.h"
#include "features/screens/questions/services/enem_supabase_service.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <optional>

namespace kelvra {

class EnemRepository {
public:
    // Over the application's backend client and the shared cache.
    EnemRepository();
    virtual ~EnemRepository() = default;
    EnemRepository(const EnemRepository &) = delete;
    EnemRepository &operator=(const EnemRepository &) = delete;

    // At most 10 questions; raises QuestionsFailure; empty when nobody is signed in.
    virtual QCoro::Task<QList<EnemQuestionModel>> getQuestions(EnemFilterState filter, int page, QString search);
    virtual QCoro::Task<std::optional<EnemQuestionModel>> getQuestionById(qint64 id);
    virtual QCoro::Task<QList<qint64>> getAvailableYears();
    virtual QCoro::Task<QList<EnemTagOption>> getTags(OrderedSet<EnemDiscipline> disciplines, QString search);
    // Never raises.
    // attemptId: the id of this answer, the same for every retry of it.
    virtual QCoro::Task<EnemAnswerResult> submitAnswer(qint64 questionId, QString letter, int timeSpentSec, QString attemptId = {});
    virtual QCoro::Task<> clearUserCache();

    // The memo key of a tag request: sorted area slugs, "|", the trimmed lower-cased search.
    [[nodiscard]] static QString tagMemoKey(const OrderedSet<EnemDiscipline> &disciplines, const QString &search);

private:
    [[nodiscard]] static std::optional<QString> currentUserId();

    EnemSupabaseService m_service;
    EnemCacheService m_cache;
    QHash<QString, QList<EnemTagOption>> m_tagMemo;
};

} // namespace kelvra
