/*
 * Loads the exam years and the first page side by side, then passes paging, filter and search
 * changes to m_core, which calls back here to request a page with the current m_filter and
 * m_search. An answer goes from selectLetter into its per-question state, and confirmAnswer sends
 * it and updates the listed question. Code that uses members after an await first checks that the
 * controller still exists and is not disposed.
 */
#include "features/screens/questions/controllers/enem_controller.h"
#include "features/screens/questions/controllers/answer_submission.h"

#include "platform/async/async.h"

#include <QPointer>
#include <algorithm>

namespace kelvra {

EnemController::EnemController(std::unique_ptr<EnemRepository> repository, BankControllerParts parts, QObject *parent)
    : QObject(parent), m_feedback(&parts.feedbackOrApplication()),
      m_core(repository ? std::shared_ptr<EnemRepository>(std::move(repository)) : std::make_shared<EnemRepository>(),
             parts.timersOrSystem(),
             {.object = this,
              .changed = [this] { Q_EMIT changed(); },
              .request = [this](EnemRepository &repo, int page) { return repo.getQuestions(m_filter, page, m_search); },
              .reloadName = "ENEM bank reload"})
{
}

EnemController::~EnemController()
{
    dispose();
}

QCoro::Task<> EnemController::ensureLoaded()
{
    if (m_started || m_core.isDisposed())
        co_return;
    // Set before the first await, so a second call made while loading returns at once.
    m_started = true;
    std::vector<QCoro::Task<>> both;
    both.push_back(loadYears());
    both.push_back(m_core.loadInitial());
    co_await whenAllSettled(std::move(both));
}

QCoro::Task<> EnemController::loadYears()
{
    QPointer<EnemController> self(this);
    // This copy keeps the repository alive through the await even if the controller is destroyed
    // meanwhile.
    std::shared_ptr<EnemRepository> repo = m_core.repository();
    QList<qint64> years;
    try {
        years = co_await repo->getAvailableYears();
    } catch (...) {
        // A failure stays silent and leaves the years as they were.
        co_return;
    }
    if (!self || m_core.isDisposed())
        co_return;
    std::sort(years.begin(), years.end(), std::greater<>());
    m_availableYears = years;
    Q_EMIT changed();
}

void EnemController::updateFilter(const EnemFilterState &filter)
{
    m_core.updateFilter([this, &filter] { m_filter = filter; });
}

void EnemController::onSearchChanged(const QString &text)
{
    m_core.onSearchChanged(text, [this](const QString &trimmed) { m_search = trimmed; });
}

void EnemController::clearFilter()
{
    m_core.clearFilter([this] { m_filter = EnemFilterState::empty(); }, false);
}

void EnemController::clearFilterAndSearch()
{
    m_core.clearFilter(
        [this] {
            m_filter = EnemFilterState::empty();
            m_search.clear();
        },
        true);
}

void EnemController::selectLetter(const QString &letter, qint64 questionId)
{
    if (m_core.isDisposed())
        return;
    const EnemAnswerState state = m_core.answers().read(questionId);
    // The choice can change until it is sent: while the submission runs and after it is confirmed,
    // it is fixed.
    if (state.isConfirmed || state.isLoading)
        return;
    m_core.startStopwatch(questionId);
    m_core.answers().write(questionId, state.copyWith({.selectedLetter = letter}));
}

QCoro::Task<> EnemController::confirmAnswer(qint64 questionId, std::optional<int> timeSpentSeconds)
{
    if (m_core.isDisposed())
        co_return;
    using Submission = AnswerSubmission<qint64, EnemAnswerState>;
    const std::optional<Submission::Sending> sending =
        Submission(m_core.answers(), m_core.stopwatches()).start(questionId, &EnemAnswerState::selectedLetter, timeSpentSeconds);
    if (!sending)
        co_return;
    QPointer<EnemController> self(this);
    std::shared_ptr<EnemRepository> repo = m_core.repository();
    AnswerFeedback *feedback = m_feedback;
    // Noted before the await and compared afterwards: sent at generation 4 and answered at 5, the
    // reply is told that the list's generation moved.
    const int generation = m_core.list().generation;
    const EnemAnswerResult result = co_await repo->submitAnswer(questionId, sending->choice, sending->seconds, sending->attemptId);
    if (!self || m_core.isDisposed())
        co_return;
    const Submission::Reply reply =
        Submission(m_core.answers(), m_core.stopwatches()).reply(questionId, result, sending->seconds, *feedback, generation != m_core.list().generation);
    if (reply == Submission::Reply::refused)
        Q_EMIT answerFailed(questionId, answerFailureMessage(result));
    if (reply != Submission::Reply::accepted)
        co_return;
    QList<EnemQuestionModel> &questions = m_core.list().questions;
    // Searched by id after the await, as the list may have changed meanwhile; if the question is
    // gone, answerConfirmed is still emitted.
    for (qsizetype i = 0; i < questions.size(); ++i) {
        if (questions.at(i).id != questionId)
            continue;
        const EnemQuestionModel &was = questions.at(i);
        // Built in full before the slot is overwritten, since was refers to that same element. A
        // count of 2 becomes 3.
        EnemQuestionModel answered = was.copyWith({.userAttemptCount = was.userAttemptCount + 1, .userLastIsCorrect = result.isCorrect});
        questions[i] = std::move(answered);
        Q_EMIT changed();
        break;
    }
    Q_EMIT answerConfirmed(questionId);
}

} // namespace kelvra

#include "moc_enem_controller.cpp"
