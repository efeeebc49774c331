#include "features/screens/questions/controllers/questions_controller.h"
#include "features/screens/questions/controllers/answer_submission.h"

#include "features/screens/questions/services/questions_failure.h"
#include "platform/async/async.h"

#include <QPointer>
#include <QRegularExpression>
#include <algorithm>

namespace kelvra {

namespace {

QCoro::Task<> fetchOlympiadsInto(std::shared_ptr<QuestionsRepository> repo, std::shared_ptr<QList<OlympiadOption>> out)
{
    *out = co_await repo->getOlympiads();
}

QCoro::Task<> fetchSubjectsInto(std::shared_ptr<QuestionsRepository> repo, std::shared_ptr<QList<SubjectOption>> out)
{
    *out = co_await repo->getSubjects();
}

QString olympiadQuestionId(const QuestionModel &q)
{
    return q.id;
}

} // namespace

QuestionsController::QuestionsController(QuestionsRouteParams params, std::unique_ptr<QuestionsRepository> repository,
                                         BankControllerParts parts, QObject *parent)
    : QObject(parent), m_params(std::move(params)),
      m_repository(repository ? std::shared_ptr<QuestionsRepository>(std::move(repository)) : std::make_shared<QuestionsRepository>()),
      m_timers(&parts.timersOrSystem()), m_feedback(&parts.feedbackOrApplication())
{
    fireAndForget(initialize(), "olympiad bank start");
}

QuestionsController::~QuestionsController()
{
    dispose();
}

QString QuestionsController::normalize(const QString &text)
{
    static const QString accented = QStringLiteral("áàâãäéèêëíìîïóòôõöúùûüçñ");
    static const QString plain = QStringLiteral("aaaaaeeeeiiiiooooouuuucn");
    QString out;
    for (QChar c : text.toLower().trimmed()) {
        const qsizetype at = accented.indexOf(c);
        if (at >= 0)
            c = plain.at(at);
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            out += c;
    }
    return out;
}

bool QuestionsController::isIdentifier(const QString &text)
{
    static const QRegularExpression uuid(
        QStringLiteral("^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
    return uuid.match(text).hasMatch();
}

bool QuestionsController::hasUnresolvedFilterRefs() const
{
    const auto unresolved = [](const OrderedSet<QString> &set) {
        return std::any_of(set.begin(), set.end(), [](const QString &id) { return !isIdentifier(id); });
    };
    return unresolved(m_params.filter.selectedSubjectIds) || unresolved(m_params.filter.selectedOlympiadIds);
}

QCoro::Task<> QuestionsController::initialize()
{
    QPointer<QuestionsController> self(this);
    if (hasUnresolvedFilterRefs()) {
        const bool loaded = co_await loadMetadata();
        if (!self || m_disposed)
            co_return;
        resolveFilterRefs(loaded);
        co_await loadInitial();
        co_return;
    }
    std::vector<QCoro::Task<>> both;
    both.push_back(ignoringErrors(loadMetadata(), "olympiad metadata"));
    both.push_back(loadInitial());
    co_await whenAllSettled(std::move(both));
}

QCoro::Task<bool> QuestionsController::loadMetadata()
{
    QPointer<QuestionsController> self(this);
    std::shared_ptr<QuestionsRepository> repo = m_repository;
    auto olympiads = std::make_shared<QList<OlympiadOption>>();
    auto subjects = std::make_shared<QList<SubjectOption>>();
    try {
        std::vector<QCoro::Task<>> both;
        both.push_back(fetchOlympiadsInto(repo, olympiads));
        both.push_back(fetchSubjectsInto(repo, subjects));
        co_await whenAllSettled(std::move(both));
    } catch (...) {
        // Silent: the lists stay as they were and the year choice offers nothing.
        co_return false;
    }
    if (!self || m_disposed)
        co_return false;
    m_olympiads = *olympiads;
    m_subjects = *subjects;
    Q_EMIT changed();
    co_return true;
}

void QuestionsController::resolveFilterRefs(bool metadataLoaded)
{
    OrderedSet<QString> subjects;
    for (const QString &ref : m_params.filter.selectedSubjectIds) {
        if (isIdentifier(ref)) {
            subjects.insert(ref);
            continue;
        }
        if (!metadataLoaded)
            continue;
        const QString wanted = normalize(ref);
        for (const SubjectOption &s : std::as_const(m_subjects)) {
            if (normalize(s.name) == wanted) {
                subjects.insert(s.id);
                break;
            }
        }
    }
    OrderedSet<QString> olympiads;
    for (const QString &ref : m_params.filter.selectedOlympiadIds) {
        if (isIdentifier(ref)) {
            olympiads.insert(ref);
            continue;
        }
        if (!metadataLoaded)
            continue;
        const QString wanted = normalize(ref);
        for (const OlympiadOption &o : std::as_const(m_olympiads)) {
            if (normalize(o.slug) == wanted || normalize(o.shortName) == wanted || normalize(o.name) == wanted) {
                olympiads.insert(o.id);
                break;
            }
        }
    }
    const QuestionFilterState filter = m_params.filter.copyWith({.selectedOlympiadIds = olympiads, .selectedSubjectIds = subjects});
    m_params = m_params.copyWith({.filter = filter});
}

QCoro::Task<> QuestionsController::loadInitial()
{
    if (m_disposed)
        co_return;
    const int generation = m_list.beginFirst();
    Q_EMIT changed();

    QPointer<QuestionsController> self(this);
    std::shared_ptr<QuestionsRepository> repo = m_repository;
    const QuestionFilterState filter = m_params.filter;
    const QuestionsPageRequest request{.page = 0, .searchQuery = m_params.search.value_or(QString())};
    std::optional<QList<QuestionModel>> page;
    QString failure;
    try {
        page = co_await repo->getQuestions(filter, request);
    } catch (...) {
        failure = QuestionsFailure::from(std::current_exception()).message();
    }
    if (!self || m_disposed || generation != m_list.generation)
        co_return;
    m_list.settleFirst(page, failure, kPageSize, olympiadQuestionId);
    Q_EMIT changed();
}

QCoro::Task<> QuestionsController::loadMore()
{
    if (!m_list.canLoadMore() || m_disposed)
        co_return;
    const int generation = m_list.generation;
    m_list.beginMore();
    Q_EMIT changed();

    QPointer<QuestionsController> self(this);
    std::shared_ptr<QuestionsRepository> repo = m_repository;
    const QuestionFilterState filter = m_params.filter;
    QStringList loadedIds;
    for (const QuestionModel &q : std::as_const(m_list.questions))
        loadedIds << q.id;
    const QuestionsPageRequest request{.page = m_list.page + 1, .searchQuery = m_params.search.value_or(QString()), .alreadyLoadedIds = loadedIds};
    std::optional<QList<QuestionModel>> page;
    QString failure;
    try {
        page = co_await repo->getQuestions(filter, request);
    } catch (...) {
        failure = QuestionsFailure::from(std::current_exception()).message();
    }
    if (!self || m_disposed || generation != m_list.generation)
        co_return;
    m_list.settleMore(page, failure, kPageSize, olympiadQuestionId);
    Q_EMIT changed();
}

QCoro::Task<> QuestionsController::retryLoadMore()
{
    if (!m_list.loadMoreError)
        co_return;
    m_list.loadMoreError.reset();
    Q_EMIT changed();
    co_await loadMore();
}

void QuestionsController::forgetAnswers()
{
    // A question answered again starts its time afresh: a stopwatch never outlives its state.
    m_answers.clear();
    m_stopwatches.clear();
}

QCoro::Task<> QuestionsController::resetAndLoad()
{
    forgetAnswers();
    co_await loadInitial();
}

void QuestionsController::startResetAndLoad()
{
    fireAndForget(resetAndLoad(), "olympiad bank reload");
}

QCoro::Task<> QuestionsController::refresh()
{
    QPointer<QuestionsController> self(this);
    std::shared_ptr<QuestionsRepository> repo = m_repository;
    co_await repo->clearUserCache();
    if (!self || m_disposed)
        co_return;
    forgetAnswers();
    co_await loadInitial();
}

void QuestionsController::updateFilter(const QuestionFilterState &filter)
{
    if (m_disposed)
        return;
    m_params = m_params.copyWith({.filter = filter, .clearFocused = true});
    Q_EMIT changed();
    m_filterTimer.restart(*m_timers, kFilterDebounce, [this] { startResetAndLoad(); });
}

void QuestionsController::onSearchChanged(const QString &text)
{
    if (m_disposed)
        return;
    m_searchTimer.restart(*m_timers, kSearchDebounce, [this, text] {
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty())
            m_params = m_params.copyWith({.clearFocused = true, .clearSearch = true});
        else
            m_params = m_params.copyWith({.search = trimmed, .clearFocused = true});
        startResetAndLoad();
    });
}

void QuestionsController::clearFilter()
{
    if (m_disposed)
        return;
    m_filterTimer.cancel();
    m_params = m_params.copyWith({.filter = QuestionFilterState::empty(), .clearFocused = true});
    startResetAndLoad();
}

void QuestionsController::clearFilterAndSearch()
{
    if (m_disposed)
        return;
    m_filterTimer.cancel();
    m_searchTimer.cancel();
    m_params = m_params.copyWith({.filter = QuestionFilterState::empty(), .clearFocused = true, .clearSearch = true});
    startResetAndLoad();
}

void QuestionsController::setFocusedQuestion(const std::optional<QString> &questionId)
{
    if (questionId == m_params.focusedQuestionId)
        return;
    m_params = questionId ? m_params.copyWith({.focusedQuestionId = *questionId}) : m_params.copyWith({.clearFocused = true});
    Q_EMIT changed();
}

int QuestionsController::focusedQuestionIndex() const
{
    if (!m_params.focusedQuestionId)
        return -1;
    for (int i = 0; i < m_list.questions.size(); ++i) {
        if (m_list.questions.at(i).id == *m_params.focusedQuestionId)
            return i;
    }
    return -1;
}

bool QuestionsController::isFiltering() const
{
    return !m_params.filter.isEmpty() || m_params.hasSearch();
}

QList<qint64> QuestionsController::availableYears() const
{
    const OrderedSet<QString> &chosen = m_params.filter.selectedOlympiadIds;
    QList<qint64> years;
    for (const OlympiadOption &o : m_olympiads) {
        if (!chosen.isEmpty() && !chosen.contains(o.id))
            continue;
        for (qint64 y : o.years) {
            if (!years.contains(y))
                years << y;
        }
    }
    std::sort(years.begin(), years.end(), std::greater<>());
    return years;
}

BankStopwatch &QuestionsController::clockFor(const QString &questionId)
{
    auto it = m_stopwatches.find(questionId);
    if (it == m_stopwatches.end())
        it = m_stopwatches.insert(questionId, BankStopwatch(*m_timers));
    return it.value();
}

int QuestionsController::elapsedSecondsFor(const QString &questionId) const
{
    const auto it = m_stopwatches.constFind(questionId);
    return it == m_stopwatches.constEnd() ? 0 : it->elapsedSeconds();
}

void QuestionsController::selectAlternative(const QString &alternativeId, const QString &questionId)
{
    if (m_disposed)
        return;
    const QuestionAnswerState state = m_answers.read(questionId);
    if (state.isConfirmed || state.isLoading)
        return;
    (void)clockFor(questionId);
    m_answers.write(questionId, state.copyWith({.selectedAlternativeId = alternativeId}));
}

QCoro::Task<> QuestionsController::confirmAnswer(QString questionId, std::optional<int> timeSpentSeconds)
{
    if (m_disposed)
        co_return;
    using Submission = AnswerSubmission<QString, QuestionAnswerState>;
    const std::optional<Submission::Sending> sending =
        Submission(m_answers, m_stopwatches).start(questionId, &QuestionAnswerState::selectedAlternativeId, timeSpentSeconds);
    if (!sending)
        co_return;
    QPointer<QuestionsController> self(this);
    std::shared_ptr<QuestionsRepository> repo = m_repository;
    AnswerFeedback *feedback = m_feedback;
    const int generation = m_list.generation;
    const AnswerResult result = co_await repo->submitAnswer(sending->choice, questionId, sending->seconds, sending->attemptId);
    if (!self || m_disposed)
        co_return;
    const Submission::Reply reply =
        Submission(m_answers, m_stopwatches).reply(questionId, result, sending->seconds, *feedback, generation != m_list.generation);
    if (reply == Submission::Reply::refused)
        Q_EMIT answerFailed(questionId, answerFailureMessage(result));
    if (reply != Submission::Reply::accepted)
        co_return;
    Q_EMIT answerConfirmed(questionId);
}

void QuestionsController::dispose()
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

#include "moc_questions_controller.cpp"
