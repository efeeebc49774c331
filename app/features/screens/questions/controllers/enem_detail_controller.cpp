#include "features/screens/questions/controllers/enem_detail_controller.h"

#include "features/screens/questions/repository/enem_repository.h"

#include <QPointer>

namespace kelvra {

EnemDetailController::EnemDetailController(qint64 id, std::unique_ptr<EnemRepository> repository, QObject *parent)
    : DetailAnswerFlow(parent), m_id(id),
      m_repository(std::move(repository))
{
}

EnemDetailController::~EnemDetailController() = default;

QCoro::Task<> EnemDetailController::load()
{
    const QPointer<EnemDetailController> self(this);
    const std::shared_ptr<EnemRepository> repository = ensureRepository();
    if (!repository) {
        m_loading = false;
        m_notFound = true;
        Q_EMIT changed();
        co_return;
    }
    const qint64 id = m_id;
    std::optional<EnemQuestionModel> question = co_await repository->getQuestionById(id);
    if (!self)
        co_return;
    m_question = std::move(question);
    m_notFound = !m_question.has_value();
    m_loading = false;
    Q_EMIT changed();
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
    if (!m_selected || m_confirmed || m_submitting)
        co_return;
    m_stopwatch.stop();
    const int seconds = m_stopwatch.elapsedSeconds();
    m_submitting = true;
    Q_EMIT changed();
    const QPointer<EnemDetailController> self(this);
    const std::shared_ptr<EnemRepository> repository = ensureRepository();
    if (!repository) {
        m_submitting = false;
        m_stopwatch.resume();
        Q_EMIT changed();
        co_return;
    }
    const QString letter = *m_selected;
    const qint64 id = m_id;
    EnemAnswerResult result = co_await repository->submitAnswer(id, letter, seconds);
    if (!self)
        co_return;
    m_submitting = false;
    if (!result.success) {
        m_stopwatch.resume();
        Q_EMIT changed();
        Q_EMIT failed(result.message.value_or(QStringLiteral("Não foi possível enviar sua resposta.")));
        co_return;
    }
    m_confirmed = true;
    m_result = result;
    Q_EMIT changed();
    Q_EMIT accepted(result.streak);
}

std::shared_ptr<EnemRepository> EnemDetailController::ensureRepository()
{
    // Made on first use, over the application's backend client; without one (nothing
    // to ask) the question is not found.
    if (!m_repository) {
        try {
            m_repository = std::make_shared<EnemRepository>();
        } catch (...) {
            return nullptr;
        }
    }
    return m_repository;
}

} // namespace kelvra

#include "moc_enem_detail_controller.cpp"
