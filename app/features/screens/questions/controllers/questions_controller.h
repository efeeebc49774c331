#pragma once
// The olympiad tab of the question bank: the link parameters with their filter and
// search, the metadata, the question list page by page with its loading and error
// flags, and one observable answer state per question with its stopwatch.
//
// changed() tells that the list state (questions, flags, errors, params, metadata)
// moved; an answer state tells only its own cell (answerListenable). A submission that
// was not accepted goes back to the selected state and is reported by answerFailed for
// the owner's error toast; an accepted one by answerConfirmed, after which the owner
// runs the answer-completed hook and records the bank session.

#include "features/screens/questions/controllers/bank_list_core.h"
#include "features/screens/questions/controllers/bank_parts.h"
#include "features/screens/questions/controllers/question_answer_state.h"
#include "features/screens/questions/models/questions_route_params.h"
#include "features/screens/questions/repository/questions_repository.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <memory>

namespace kelvra {

class QuestionsController : public QObject {
    Q_OBJECT
public:
    using Core = BankListCore<QuestionModel, QuestionsRepository, QString, QuestionAnswerState>;
    static constexpr int kPageSize = Core::kPageSize;
    static constexpr std::chrono::milliseconds kSearchDebounce = Core::kSearchDebounce;
    static constexpr std::chrono::milliseconds kFilterDebounce = Core::kFilterDebounce;
    using Answers = Core::Answers;

    // Starts loading at once. A null repository means the application's.
    explicit QuestionsController(QuestionsRouteParams params, std::unique_ptr<QuestionsRepository> repository = {},
                                 BankControllerParts parts = {}, QObject *parent = nullptr);
    ~QuestionsController() override;

    [[nodiscard]] const QuestionsRouteParams &params() const { return m_params; }
    [[nodiscard]] const QList<QuestionModel> &questions() const { return m_core.list().questions; }
    [[nodiscard]] bool isLoading() const { return m_core.list().isLoading; }
    [[nodiscard]] bool isLoadingMore() const { return m_core.list().isLoadingMore; }
    [[nodiscard]] bool hasMore() const { return m_core.list().hasMore; }
    [[nodiscard]] const std::optional<QString> &error() const { return m_core.list().error; }
    [[nodiscard]] const std::optional<QString> &loadMoreError() const { return m_core.list().loadMoreError; }
    [[nodiscard]] const QList<OlympiadOption> &olympiads() const { return m_olympiads; }
    [[nodiscard]] const QList<SubjectOption> &subjects() const { return m_subjects; }
    // No first page loading and no question loaded.
    [[nodiscard]] bool isEmptyResult() const { return m_core.isEmptyResult(); }
    [[nodiscard]] int focusedQuestionIndex() const;
    [[nodiscard]] QList<qint64> availableYears() const;
    [[nodiscard]] bool isFiltering() const;

    // Complete when their load has ended.
    QCoro::Task<> loadMore() { return m_core.loadMore(); }
    QCoro::Task<> refresh() { return m_core.refresh(); }
    QCoro::Task<> retryLoadMore() { return m_core.retryLoadMore(); }

    void updateFilter(const QuestionFilterState &filter);
    void clearFilter();
    void clearFilterAndSearch();
    void onSearchChanged(const QString &text);
    void setFocusedQuestion(const std::optional<QString> &questionId);

    void selectAlternative(const QString &alternativeId, const QString &questionId);
    QCoro::Task<> confirmAnswer(QString questionId, std::optional<int> timeSpentSeconds = std::nullopt);
    [[nodiscard]] QuestionAnswerState getAnswerState(const QString &questionId) const { return m_core.answers().read(questionId); }
    [[nodiscard]] std::shared_ptr<Answers::Cell> answerListenable(const QString &questionId) { return m_core.answers().notifierFor(questionId); }
    [[nodiscard]] int elapsedSecondsFor(const QString &questionId) const { return m_core.elapsedSecondsFor(questionId); }

    // Ends every load's effect and both timers; the answer cells lose their listeners.
    void dispose() { m_core.dispose(); }
    [[nodiscard]] bool isDisposed() const { return m_core.isDisposed(); }

    // Lower case, accents folded to their letters, then only a-z and 0-9 kept.
    [[nodiscard]] static QString normalize(const QString &text);
    [[nodiscard]] static bool isIdentifier(const QString &text);

Q_SIGNALS:
    void changed();
    void answerConfirmed(const QString &questionId);
    void answerFailed(const QString &questionId, const QString &message);

private:
    QCoro::Task<> initialize();
    QCoro::Task<bool> loadMetadata();
    void resolveFilterRefs(bool metadataLoaded);
    [[nodiscard]] bool hasUnresolvedFilterRefs() const;
    QCoro::Task<QList<QuestionModel>> requestPage(QuestionsRepository &repo, int page) const;

    QuestionsRouteParams m_params;
    AnswerFeedback *m_feedback;
    QList<OlympiadOption> m_olympiads;
    QList<SubjectOption> m_subjects;
    Core m_core;
};

} // namespace kelvra
