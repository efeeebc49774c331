#pragma once
// The olympiad bank's data access: the feed or the filtered list as the filter and
// search say, behind a per-user cache; metadata for a day; single questions; answers,
// after which the user's cached pages (which carry the user's marks) are dropped.
// Virtual so that a controller can be driven by a scripted stand-in.

#include "features/screens/questions/services/questions_cache_service.h"
#include "features/screens/questions/services/questions_supabase_service.h"

#include <QCoroTask>
#include <QList>
#include <QStringList>
#include <optional>

namespace kelvra {

// Which page of a list: its number, the search as typed, and the ids already shown.
struct QuestionsPageRequest {
    int page = 0;
    QString searchQuery = {};
    QStringList alreadyLoadedIds = {};
};

class QuestionsRepository {
public:
    // Over the application's backend client and the shared cache.
    QuestionsRepository();
    virtual ~QuestionsRepository() = default;
    QuestionsRepository(const QuestionsRepository &) = delete;
    QuestionsRepository &operator=(const QuestionsRepository &) = delete;

    // Raises QuestionsFailure from the backend unchanged; empty when nobody is signed in.
    virtual QCoro::Task<QList<QuestionModel>> getQuestions(QuestionFilterState filter, QuestionsPageRequest request = {});
    virtual QCoro::Task<std::optional<QuestionModel>> getQuestionById(QString questionId);
    // attemptId: the id of this answer, the same for every retry of it (none: the server
    // takes a repeat within a few seconds for the same answer).
    virtual QCoro::Task<AnswerResult> submitAnswer(QString alternativeId, QString questionId, int timeSpentSec,
                                                   QString attemptId = {});
    virtual QCoro::Task<QList<SubjectOption>> getSubjects();
    virtual QCoro::Task<QList<OlympiadOption>> getOlympiads();
    virtual QCoro::Task<> clearUserCache();

private:
    [[nodiscard]] std::optional<QString> currentUserId() const;
    QCoro::Task<QList<QuestionModel>> feedPage(QString userId, bool firstPage, QStringList excludeIds);
    QCoro::Task<QList<QuestionModel>> filteredPage(QString userId, QuestionFilterState filter, int page, QString search);

    QuestionsSupabaseService m_service;
    QuestionsCacheService m_cache;
};

} // namespace kelvra
