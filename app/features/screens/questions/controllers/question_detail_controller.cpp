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
    static const QRegularExpression pattern(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(text).hasMatch();
}

QCoro::Task<> QuestionDetailController::load()
{
    if (!isUuid(m_id)) {
        m_loading = false;
        m_notFound = true;
        Q_EMIT changed();
        co_return;
    }
    const QPointer<QuestionDetailController> self(this);
    const std::shared_ptr<QuestionsRepository> repository = ensureRepository();
    if (!repository) {
        m_loading = false;
        m_notFound = true;
        Q_EMIT changed();
        co_return;
    }
    const QString id = m_id;
    std::optional<QuestionModel> question = co_await repository->getQuestionById(id);
    if (!self)
        co_return;
    m_question = std::move(question);
    m_notFound = !m_question.has_value();
    m_loading = false;
    Q_EMIT changed();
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
    if (!m_selected || m_confirmed || m_submitting)
        co_return;
    m_stopwatch.stop();
    const int seconds = m_stopwatch.elapsedSeconds();
    m_submitting = true;
    Q_EMIT changed();
    const QPointer<QuestionDetailController> self(this);
    const std::shared_ptr<QuestionsRepository> repository = ensureRepository();
    if (!repository) {
        m_submitting = false;
        m_stopwatch.resume();
        Q_EMIT changed();
        co_return;
    }
    const QString alternative = *m_selected;
    const QString id = m_id;
    AnswerResult result = co_await repository->submitAnswer(alternative, id, seconds);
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

std::shared_ptr<QuestionsRepository> QuestionDetailController::ensureRepository()
{
    // Made on first use, over the application's backend client; without one (nothing
    // to ask) the question is not found.
    if (!m_repository) {
        try {
            m_repository = std::make_shared<QuestionsRepository>();
        } catch (...) {
            return nullptr;
        }
    }
    return m_repository;
}

} // namespace kelvra

#include "moc_question_detail_controller.cpp"
