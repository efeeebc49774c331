/*
 * Loads one question by its UUID and submits one chosen alternative for it. load() and confirm()
 * suspend while the repository answers, so both keep a shared repository pointer and check self
 * before using members again. DetailAnswerFlow decides whether a submission may start, stops and
 * resumes the clock and emits the signals for its outcome.
 */
#include "features/screens/questions/controllers/question_detail_controller.h"

#include "features/screens/questions/repository/questions_repository.h"

#include <QPointer>
#include <QRegularExpression>

namespace kelvra {

QuestionDetailController::QuestionDetailController(QString id, std::unique_ptr<QuestionsRepository> repository,
                                                   QObject *parent)
    : DetailAnswerFlow(parent), m_id(std::move(id)),
      m_repository(std::move(repository))
{
}

QuestionDetailController::~QuestionDetailController() = default;

bool QuestionDetailController::isUuid(const QString &text)
{
    // Static, so the expression is built once and shared by later calls.
    static const QRegularExpression pattern(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(text).hasMatch();
}

QCoro::Task<> QuestionDetailController::load()
{
    // Ends the loading state without making a repository or a request.
    if (!isUuid(m_id)) {
        finishLoad(false);
        co_return;
    }
    const QPointer<QuestionDetailController> self(this);
    const std::shared_ptr<QuestionsRepository> repository = repositoryOnce(m_repository);
    if (!repository) {
        finishLoad(false);
        co_return;
    }
    const QString id = m_id;
    auto question = co_await repository->getQuestionById(id);
    if (!self)
        co_return;
    m_question = std::move(question);
    finishLoad(m_question.has_value());
}

void QuestionDetailController::select(const QString &alternativeId)
{
    if (m_confirmed || m_submitting)
        return;
    m_selected = alternativeId;
    Q_EMIT changed();
}

QCoro::Task<> QuestionDetailController::confirm()
{
    const std::optional<int> seconds = beginSubmission(m_selected.has_value());
    if (!seconds)
        co_return;
    const QPointer<QuestionDetailController> self(this);
    const std::shared_ptr<QuestionsRepository> repository = repositoryOnce(m_repository);
    if (!repository) {
        abandonSubmission();
        co_return;
    }
    const QString alternative = *m_selected;
    const QString id = m_id;
    // Taken from the chosen alternative, so sending the same one again after a refusal reuses the
    // id.
    const QString attemptId = attemptIdFor(alternative);
    auto result = co_await repository->submitAnswer(alternative, id, *seconds, attemptId);
    // A destroyed controller is left alone; otherwise a refused reply has already restarted the
    // clock and emitted failed().
    if (!self || !settleSubmission(result.success, result.message))
        co_return;
    m_result = result;
    accept(result.streak);
}

} // namespace kelvra

#include "moc_question_detail_controller.cpp"
