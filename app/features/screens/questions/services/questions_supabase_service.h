#pragma once
// The olympiad bank's only contact with the backend: the personalized feed, the
// filtered list, one question, the answer submission, the subjects and the olympiad
// metadata. Keeps no state and caches nothing (the repository does).

#include "core/models/answer_result.h"
#include "features/screens/questions/models/olympiad_option.h"
#include "features/screens/questions/models/question_filter_state.h"
#include "core/models/question_model.h"
#include "features/screens/questions/models/subject_option.h"

#include <QCoroTask>
#include <QList>
#include <QStringList>
#include <optional>

namespace kelvra {

namespace backend_client {
class BackendClient;
}

class QuestionsSupabaseService {
public:
    static constexpr int kPageSize = 10;

    explicit QuestionsSupabaseService(backend_client::BackendClient &client) : m_client(&client) {}

    // The list calls raise QuestionsFailure; malformed rows are skipped, not errors.
    QCoro::Task<QList<QuestionModel>> fetchFeed(QStringList excludeIds);
    QCoro::Task<QList<QuestionModel>> fetchFiltered(QuestionFilterState filter, int offset,
                                                     std::optional<QString> search);
    // Nothing on any failure.
    QCoro::Task<std::optional<QuestionModel>> fetchQuestionById(QString id);
    // Never raises: a failure is a result with success false and a message.
    // "p_attempt_id" goes along when attemptId is not empty.
    QCoro::Task<AnswerResult> submitAnswer(QString alternativeId, QString questionId, int timeSpentSec, QString attemptId = {});
    // Empty on any failure, a single malformed row included.
    QCoro::Task<QList<SubjectOption>> fetchSubjects();
    QCoro::Task<QList<OlympiadOption>> fetchOlympiads();

    // The parameter maps, in the order they are sent.
    [[nodiscard]] static Json feedParams(const QStringList &excludeIds);
    [[nodiscard]] static Json filteredParams(const QuestionFilterState &filter, int offset,
                                             const std::optional<QString> &search);

private:
    backend_client::BackendClient *m_client;
};

} // namespace kelvra
