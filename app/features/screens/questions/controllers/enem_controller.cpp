#include "features/screens/questions/controllers/enem_controller.h"
#include "features/screens/questions/controllers/answer_submission.h"

#include "features/screens/questions/services/questions_failure.h"
#include "platform/async/async.h"

#include <QPointer>
#include <algorithm>

namespace kelvra {

namespace {
qint64 enemQuestionId(const EnemQuestionModel &q)
{
    return q.id;
}
} // namespace

EnemController::EnemController(std::unique_ptr<EnemRepository> repository, BankControllerParts parts, QObject *parent)
    : QObject(parent),
      m_repository(repository ? std::shared_ptr<EnemRepository>(std::move(repository)) : std::make_shared<EnemRepository>()),
      m_timers(&parts.timersOrSystem()), m_feedback(&parts.feedbackOrApplication())
{
}

EnemController::~EnemController()
{
    dispose();
}

QCoro::Task<> EnemController::ensureLoaded()
{
    if (m_started || m_disposed)
        co_return;
    m_started = true;
    std::vector<QCoro::Task<>> both;
    both.push_back(loadYears());
    both.push_back(loadInitial());
    co_await whenAllSettled(std::move(both));
}

QCoro::Task<> EnemController::loadYears()
{
    QPointer<EnemController> self(this);
    std::shared_ptr<EnemRepository> repo = m_repository;
    QList<qint64> years;
    try {
        years = co_await repo->getAvailableYears();
    } catch (...) {
        co_return;
    }
    if (!self || m_disposed)
        co_return;
    std::sort(years.begin(), years.end(), std::greater<>());
    m_availableYears = years;
    Q_EMIT changed();
}

QCoro::Task<> EnemController::loadInitial()
{
    if (m_disposed)
        co_return;
    const int generation = m_list.beginFirst();
    Q_EMIT changed();

    QPointer<EnemController> self(this);
    std::shared_ptr<EnemRepository> repo = m_repository;
    const EnemFilterState filter = m_filter;
    const QString search = m_search;
    std::optional<QList<EnemQuestionModel>> page;
    QString failure;
    try {
        page = co_await repo->getQuestions(filter, 0, search);
    } catch (...) {
        failure = QuestionsFailure::from(std::current_exception()).message();
    }
    if (!self || m_disposed || generation != m_list.generation)
        co_return;
    m_list.settleFirst(page, failure, kPageSize, enemQuestionId);
    Q_EMIT changed();
}

QCoro::Task<> EnemController::loadMore()
{
    if (!m_list.canLoadMore() || m_disposed)
        co_return;
    const int generation = m_list.generation;
    m_list.beginMore();
    Q_EMIT changed();

    QPointer<EnemController> self(this);
    std::shared_ptr<EnemRepository> repo = m_repository;
    const EnemFilterState filter = m_filter;
    const QString search = m_search;
    const int next = m_list.page + 1;
    std::optional<QList<EnemQuestionModel>> page;
    QString failure;
    try {
        page = co_await repo->getQuestions(filter, next, search);
    } catch (...) {
        failure = QuestionsFailure::from(std::current_exception()).message();
    }
    if (!self || m_disposed || generation != m_list.generation)
        co_return;
    m_list.settleMore(page, failure, kPageSize, enemQuestionId);
    Q_EMIT changed();
}

QCoro::Task<> EnemController::retryLoadMore()
{
    if (!m_list.loadMoreError)
        co_return;
    m_list.loadMoreError.reset();
    Q_EMIT changed();
    co_await loadMore();
}

void EnemController::forgetAnswers()
{
    // A question answered again starts its time afresh: a stopwatch never outlives its state.
    m_answers.clear();
    m_stopwatches.clear();
}

QCoro::Task<> EnemController::resetAndLoad()
{
    forgetAnswers();
    co_await loadInitial();
}

void EnemController::startResetAndLoad()
{
    fireAndForget(resetAndLoad(), "ENEM bank reload");
}

QCoro::Task<> EnemController::refresh()
{
    QPointer<EnemController> self(this);
    std::shared_ptr<EnemRepository> repo = m_repository;
    co_await repo->clearUserCache();
    if (!self || m_disposed)
        co_return;
    forgetAnswers();
    co_await loadInitial();
}

void EnemController::updateFilter(const EnemFilterState &filter)
{
    if (m_disposed)
        return;
    m_filter = filter;
    Q_EMIT changed();
    m_filterTimer.restart(*m_timers, kFilterDebounce, [this] { startResetAndLoad(); });
}

void EnemController::onSearchChanged(const QString &text)
{
    if (m_disposed)
        return;
    m_searchTimer.restart(*m_timers, kSearchDebounce, [this, text] {
        m_search = text.trimmed();
        startResetAndLoad();
    });
}

void EnemController::clearFilter()
{
    if (m_disposed)
        return;
    m_filterTimer.cancel();
    m_filter = EnemFilterState::empty();
    startResetAndLoad();
}

void EnemController::clearFilterAndSearch()
{
    if (m_disposed)
        return;
    m_filterTimer.cancel();
    m_searchTimer.cancel();
    m_filter = EnemFilterState::empty();
    m_search.clear();
    startResetAndLoad();
}

int EnemController::elapsedSecondsFor(qint64 questionId) const
{
    const auto it = m_stopwatches.constFind(questionId);
    return it == m_stopwatches.constEnd() ? 0 : it->elapsedSeconds();
}

void EnemController::selectLetter(const QString &letter, qint64 questionId)
{
    if (m_disposed)
        return;
    const EnemAnswerState state = m_answers.read(questionId);
    if (state.isConfirmed || state.isLoading)
        return;
    if (!m_stopwatches.contains(questionId))
        m_stopwatches.insert(questionId, BankStopwatch(*m_timers));
    m_answers.write(questionId, state.copyWith({.selectedLetter = letter}));
}

QCoro::Task<> EnemController::confirmAnswer(qint64 questionId, std::optional<int> timeSpentSeconds)
{
    if (m_disposed)
        co_return;
    using Submission = AnswerSubmission<qint64, EnemAnswerState>;
    const std::optional<Submission::Sending> sending =
        Submission(m_answers, m_stopwatches).start(questionId, &EnemAnswerState::selectedLetter, timeSpentSeconds);
    if (!sending)
        co_return;
    QPointer<EnemController> self(this);
    std::shared_ptr<EnemRepository> repo = m_repository;
    AnswerFeedback *feedback = m_feedback;
    const int generation = m_list.generation;
    const EnemAnswerResult result = co_await repo->submitAnswer(questionId, sending->choice, sending->seconds, sending->attemptId);
    if (!self || m_disposed)
        co_return;
    const Submission::Reply reply =
        Submission(m_answers, m_stopwatches).reply(questionId, result, sending->seconds, *feedback, generation != m_list.generation);
    if (reply == Submission::Reply::refused)
        Q_EMIT answerFailed(questionId, answerFailureMessage(result));
    if (reply != Submission::Reply::accepted)
        co_return;
    for (qsizetype i = 0; i < m_list.questions.size(); ++i) {
        if (m_list.questions.at(i).id != questionId)
            continue;
        QList<EnemQuestionModel> updated = m_list.questions;
        updated[i] = updated[i].copyWith({.userAttemptCount = updated[i].userAttemptCount + 1, .userLastIsCorrect = result.isCorrect});
        m_list.questions = updated;
        Q_EMIT changed();
        break;
    }
    Q_EMIT answerConfirmed(questionId);
}

void EnemController::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    m_searchTimer.cancel();
    m_filterTimer.cancel();
    m_answers.dispose();
    m_stopwatches.clear();
}

} // namespace kelvra

#include "moc_enem_controller.cpp"
