#pragma once
// The ENEM bank's only contact with the backend: pages of questions under a filter and a
// search, the exam years, the content tags, one question, and the answer submission.
// Keeps no state and caches nothing (the repository does). Unset filter groups are left
// out of the request, not sent as null.

#include "features/screens/questions/models/enem_answer_result.h"
#include "features/screens/questions/models/enem_filter_state.h"
#include "core/models/enem_question_model.h"
#include "features/screens/questions/models/enem_tag_option.h"

#include <QCoroTask>
#include <QList>
#include <optional>

namespace kelvra {

namespace backend_client {
class BackendClient;
}

class EnemSupabaseService {
public:
    static constexpr int kPageSize = 10;
    static constexpr int kTagLimit = 300;

    explicit EnemSupabaseService(backend_client::BackendClient &client) : m_client(&client) {}

    // Raises QuestionsFailure; rows that do not read are skipped.
    QCoro::Task<QList<EnemQuestionModel>> fetchQuestions(EnemFilterState filter, int offset, std::optional<QString> search);
    // Empty on any failure.
    QCoro::Task<QList<qint64>> fetchAvailableYears();
    QCoro::Task<QList<EnemTagOption>> fetchTags(OrderedSet<EnemDiscipline> disciplines, std::optional<QString> search);
    // Nothing on any failure.
    QCoro::Task<std::optional<EnemQuestionModel>> fetchById(qint64 questionId);
    // Never raises: a failure is a result with success false and a message.
    // "p_attempt_id" goes along when attemptId is not empty.
    QCoro::Task<EnemAnswerResult> submitAnswer(qint64 questionId, QString letter, int timeSpentSec, QString attemptId = {});

    // The parameter maps, in the order they are sent.
    [[nodiscard]] static Json questionsParams(const EnemFilterState &filter, int offset, const std::optional<QString> &search);
    [[nodiscard]] static Json tagsParams(const OrderedSet<EnemDiscipline> &disciplines, const std::optional<QString> &search);
    // The reply readers, apart from the call so their rules read as tables.
    [[nodiscard]] static QList<EnemQuestionModel> readQuestions(const Json &reply);
    [[nodiscard]] static QList<qint64> readYears(const Json &reply);
    [[nodiscard]] static QList<EnemTagOption> readTags(const Json &reply);

private:
    backend_client::BackendClient *m_client;
};

} // namespace kelvra
