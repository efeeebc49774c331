/*
 * Runs the olympiad question list from m_params, which holds the filter, search text and focused
 * question. Construction starts initialize(), which loads the olympiad and subject lists beside
 * the first page, or ahead of it when the filter names entries by text that must first become ids.
 * Later filter and search changes go through m_core, which calls requestPage with the then current
 * m_params. Answers take a separate path: selectAlternative writes a per-question state and
 * confirmAnswer submits it. Coroutines check after an await that the controller still lives before
 * they use it.
 */
#include "features/screens/questions/controllers/questions_controller.h"
#include "features/screens/questions/controllers/answer_submission.h"

#include "platform/async/async.h"

#include <QPointer>
#include <QRegularExpression>
#include <algorithm>

namespace kelvra {

namespace {

// Wraps the typed result in a void task, so that fetches with different result types can wait in
// one vector. The shared pointers are held by value and stay valid while suspended.
QCoro::Task<> fetchOlympiadsInto(std::shared_ptr<QuestionsRepository> repo, std::shared_ptr<QList<OlympiadOption>> out)
{
    *out = co_await repo->getOlympiads();
}

QCoro::Task<> fetchSubjectsInto(std::shared_ptr<QuestionsRepository> repo, std::shared_ptr<QList<SubjectOption>> out)
{
    *out = co_await repo->getSubjects();
}

} // namespace

QuestionsController::QuestionsController(QuestionsRouteParams params, std::unique_ptr<QuestionsRepository> repository,
                                         BankControllerParts parts, QObject *parent)
    : QObject(parent), m_params(std::move(params)), m_feedback(&parts.feedbackOrApplication()),
      m_core(repository ? std::shared_ptr<QuestionsRepository>(std::move(repository)) : std::make_shared<QuestionsRepository>(),
             parts.timersOrSystem(),
             {.object = this,
              .changed = [this] { Q_EMIT changed(); },
              .request = [this](QuestionsRepository &repo, int page) { return requestPage(repo, page); },
              .reloadName = "olympiad bank reload"})
{
    // A QCoro task starts at once, so initialize() runs up to its first suspension inside this
    // constructor and needs the members above to be ready.
    fireAndForget(initialize(), "olympiad bank start");
}

QuestionsController::~QuestionsController()
{
    dispose();
}

// Reduces text to a comparison key of a-z and 0-9: it lowers the case, replaces accented letters
// and drops everything else, spaces and hyphens included. "Física 2" becomes "fisica2", the same
// key as "fisica-2".
QString QuestionsController::normalize(const QString &text)
{
    static const QString accented = QStringLiteral("áàâãäéèêëíìîïóòôõöúùûüçñ");
    static const QString plain = QStringLiteral("aaaaaeeeeiiiiooooouuuucn");
    QString out;
    for (QChar c : text.toLower().trimmed()) {
        // The two strings are parallel and must keep equal length and order: í stands at index 9
        // in the first, and index 9 of the second is i.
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
    // One reference that is no UUID, in either set, is enough to make the first page wait for the
    // metadata.
    return unresolved(m_params.filter.selectedSubjectIds) || unresolved(m_params.filter.selectedOlympiadIds);
}

QCoro::Task<> QuestionsController::initialize()
{
    QPointer<QuestionsController> self(this);
    if (hasUnresolvedFilterRefs()) {
        const bool loaded = co_await loadMetadata();
        if (!self || m_core.isDisposed())
            co_return;
        // Runs even when the metadata failed, and before loadInitial, whose request reads the
        // filter rewritten here.
        resolveFilterRefs(loaded);
        co_await m_core.loadInitial();
        co_return;
    }
    std::vector<QCoro::Task<>> both;
    both.push_back(ignoringErrors(loadMetadata(), "olympiad metadata"));
    both.push_back(m_core.loadInitial());
    co_await whenAllSettled(std::move(both));
}

QCoro::Task<bool> QuestionsController::loadMetadata()
{
    QPointer<QuestionsController> self(this);
    std::shared_ptr<QuestionsRepository> repo = m_core.repository();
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
    if (!self || m_core.isDisposed())
        co_return false;
    // Both lists are replaced together, after both fetches have ended, so changed() announces them
    // as a pair.
    m_olympiads = *olympiads;
    m_subjects = *subjects;
    Q_EMIT changed();
    co_return true;
}

// Rewrites the filter so that it holds ids alone. UUIDs pass through, names are looked up by
// normalized text, and a name without a match is dropped, as is every name when the metadata is
// missing: a UUID and "Física" then leave just the UUID.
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
            // An olympiad may be named by slug, short name or full name, a subject by its name
            // alone; the first match in list order wins.
            if (normalize(o.slug) == wanted || normalize(o.shortName) == wanted || normalize(o.name) == wanted) {
                olympiads.insert(o.id);
                break;
            }
        }
    }
    const QuestionFilterState filter = m_params.filter.copyWith({.selectedOlympiadIds = olympiads, .selectedSubjectIds = subjects});
    m_params = m_params.copyWith({.filter = filter});
}

QCoro::Task<QList<QuestionModel>> QuestionsController::requestPage(QuestionsRepository &repo, int page) const
{
    QuestionsPageRequest request{.page = page, .searchQuery = m_params.search.value_or(QString())};
    // A next page leaves out what the list holds already.
    if (page > 0) {
        // Page 0 sends no ids, so a reload may return questions still in the list; a next page
        // with 40 listed sends 40.
        for (const QuestionModel &q : m_core.list().questions)
            request.alreadyLoadedIds << q.id;
    }
    return repo.getQuestions(m_params.filter, request);
}

void QuestionsController::updateFilter(const QuestionFilterState &filter)
{
    m_core.updateFilter([this, &filter] { m_params = m_params.copyWith({.filter = filter, .clearFocused = true}); });
}

void QuestionsController::onSearchChanged(const QString &text)
{
    m_core.onSearchChanged(text, [this](const QString &trimmed) {
        // Empty text removes the search through its flag instead of storing an empty string.
        if (trimmed.isEmpty())
            m_params = m_params.copyWith({.clearFocused = true, .clearSearch = true});
        else
            m_params = m_params.copyWith({.search = trimmed, .clearFocused = true});
    });
}

void QuestionsController::clearFilter()
{
    m_core.clearFilter([this] { m_params = m_params.copyWith({.filter = QuestionFilterState::empty(), .clearFocused = true}); },
                       false);
}

void QuestionsController::clearFilterAndSearch()
{
    m_core.clearFilter(
        [this] {
            m_params = m_params.copyWith({.filter = QuestionFilterState::empty(), .clearFocused = true, .clearSearch = true});
        },
        true);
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
    for (int i = 0; i < m_core.list().questions.size(); ++i) {
        if (m_core.list().questions.at(i).id == *m_params.focusedQuestionId)
            return i;
    }
    // Also the result when the focused question is not among the loaded ones.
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
        // With no olympiad chosen, each one contributes its years; otherwise the chosen ones
        // alone.
        if (!chosen.isEmpty() && !chosen.contains(o.id))
            continue;
        for (qint64 y : o.years) {
            if (!years.contains(y))
                years << y;
        }
    }
    // Newest first: 2021 and 2023 from one olympiad with 2022 and 2023 from another give 2023,
    // 2022, 2021.
    std::sort(years.begin(), years.end(), std::greater<>());
    return years;
}

void QuestionsController::selectAlternative(const QString &alternativeId, const QString &questionId)
{
    if (m_core.isDisposed())
        return;
    const QuestionAnswerState state = m_core.answers().read(questionId);
    if (state.isConfirmed || state.isLoading)
        return;
    m_core.startStopwatch(questionId);
    m_core.answers().write(questionId, state.copyWith({.selectedAlternativeId = alternativeId}));
}

// questionId is taken by value so that the coroutine frame owns it; a reference could dangle while
// the submission is awaited.
QCoro::Task<> QuestionsController::confirmAnswer(QString questionId, std::optional<int> timeSpentSeconds)
{
    if (m_core.isDisposed())
        co_return;
    using Submission = AnswerSubmission<QString, QuestionAnswerState>;
    const std::optional<Submission::Sending> sending =
        Submission(m_core.answers(), m_core.stopwatches()).start(questionId, &QuestionAnswerState::selectedAlternativeId, timeSpentSeconds);
    if (!sending)
        co_return;
    QPointer<QuestionsController> self(this);
    std::shared_ptr<QuestionsRepository> repo = m_core.repository();
    AnswerFeedback *feedback = m_feedback;
    const int generation = m_core.list().generation;
    const AnswerResult result = co_await repo->submitAnswer(sending->choice, questionId, sending->seconds, sending->attemptId);
    if (!self || m_core.isDisposed())
        co_return;
    const Submission::Reply reply =
        Submission(m_core.answers(), m_core.stopwatches()).reply(questionId, result, sending->seconds, *feedback, generation != m_core.list().generation);
    // A refusal is reported here; a reply that is neither refused nor accepted ends without a
    // signal from this method.
    if (reply == Submission::Reply::refused)
        Q_EMIT answerFailed(questionId, answerFailureMessage(result));
    if (reply != Submission::Reply::accepted)
        co_return;
    Q_EMIT answerConfirmed(questionId);
}

} // namespace kelvra

#include "moc_questions_controller.cpp"
