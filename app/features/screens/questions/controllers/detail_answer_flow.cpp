/*
 * Guards one submission at a time and keeps its flags and clock in step. beginSubmission stops the
 * clock and marks the flight; abandonSubmission or settleSubmission must end it, or no later one
 * can start. After a true settleSubmission the caller stores its result and calls accept.
 */
#include "features/screens/questions/controllers/detail_answer_flow.h"

namespace kelvra {

void DetailAnswerFlow::finishLoad(bool found)
{
    m_notFound = !found;
    m_loading = false;
    Q_EMIT changed();
}

std::optional<int> DetailAnswerFlow::beginSubmission(bool hasChoice)
{
    if (!hasChoice || m_confirmed || m_submitting)
        return std::nullopt;
    m_stopwatch.stop();
    m_submitting = true;
    Q_EMIT changed();
    return m_stopwatch.elapsedSeconds();
}

void DetailAnswerFlow::abandonSubmission()
{
    m_submitting = false;
    m_stopwatch.resume();
    Q_EMIT changed();
}

bool DetailAnswerFlow::settleSubmission(bool success, const std::optional<QString> &message)
{
    m_submitting = false;
    if (!success) {
        m_stopwatch.resume();
        Q_EMIT changed();
        Q_EMIT failed(message.value_or(QStringLiteral("Não foi possível enviar sua resposta.")));
        return false;
    }
    // No changed() here: accept() sends it once the caller has stored the result.
    m_confirmed = true;
    return true;
}

void DetailAnswerFlow::accept(const std::optional<Json> &streak)
{
    Q_EMIT changed();
    Q_EMIT accepted(streak);
}

QString DetailAnswerFlow::attemptIdFor(const QString &choice)
{
    m_attempt = m_attempt.forChoice(choice);
    return m_attempt.id;
}

} // namespace kelvra

#include "moc_detail_answer_flow.cpp"
