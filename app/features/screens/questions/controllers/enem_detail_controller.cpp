/*
 * Loads one question and submits one letter through coroutines that can outlive the controller, so
 * each holds its own repository pointer and checks self before touching a member after an await.
 * Submission flags, clock and signals come from DetailAnswerFlow; this class adds the ENEM
 * question, letter and result.
 */
#include "features/screens/questions/controllers/enem_detail_controller.h"

#include "features/screens/questions/repository/enem_repository.h"

#include <QPointer>

namespace kelvra {

EnemDetailController::EnemDetailController(std::optional<qint64> id, std::unique_ptr<EnemRepository> repository, QObject *parent)
    : DetailAnswerFlow(parent), m_id(id),
      m_repository(std::move(repository))
{
}

EnemDetailController::~EnemDetailController() = default;

QCoro::Task<> EnemDetailController::load()
{
    if (!m_id) {
        finishLoad(false);
        co_return;
    }
    const QPointer<EnemDetailController> self(this);
    const std::shared_ptr<EnemRepository> repository = repositoryOnce(m_repository);
    if (!repository) {
        finishLoad(false);
        co_return;
    }
    const qint64 id = *m_id;
    auto question = co_await repository->getQuestionById(id);
    if (!self)
        co_return;
    m_question = std::move(question);
    // An empty reply counts as not found.
    finishLoad(m_question.has_value());
}

void EnemDetailController::select(const QString &letter)
{
    if (m_confirmed || m_submitting)
        return;
    m_selected = letter;
    Q_EMIT changed();
}

QCoro::Task<> EnemDetailController::confirm()
{
    const std::optional<int> seconds = beginSubmission(m_selected.has_value());
    if (!seconds)
        co_return;
    const QPointer<EnemDetailController> self(this);
    const std::shared_ptr<EnemRepository> repository = repositoryOnce(m_repository);
    if (!repository) {
        abandonSubmission();
        co_return;
    }
    const QString letter = *m_selected;
    const qint64 id = m_id.value_or(0);
    auto result = co_await repository->submitAnswer(id, letter, *seconds);
    // self is tested first because settleSubmission is a member call; it has already reported a
    // refused reply when it returns false.
    if (!self || !settleSubmission(result.success, result.message))
        co_return;
    // Stored before accept(), whose signals let listeners read result().
    m_result = result;
    accept(result.streak);
}

} // namespace kelvra

#include "moc_enem_detail_controller.cpp"
