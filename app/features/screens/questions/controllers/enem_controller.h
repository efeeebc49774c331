#pragma once
// The ENEM tab of the question bank: the filter and search, the exam years, the question
// list page by page with its loading and error flags, and one observable answer state
// per question with its stopwatch.
//
// changed() tells that the list state (questions, flags, errors, filter, search, years)
// moved; an answer state tells only its own cell (answerListenable). A submission that
// was not accepted goes back to the selected state and is reported by answerFailed for
// the owner's error toast; an accepted one by answerConfirmed, after which the owner
// runs the answer-completed hook and records the bank session.

#include "features/screens/questions/controllers/bank_list_core.h"
#include "features/screens/questions/controllers/bank_parts.h"
#include "features/screens/questions/controllers/enem_answer_state.h"
#include "features/screens/questions/repository/enem_repository.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <memory>

namespace kelvra {

class EnemController : public QObject {
    Q_OBJECT
public:
    using Core = BankListCore<EnemQuestionModel, EnemRepository, qint64, EnemAnswerState>;
    static constexpr int kPageSize = Core::kPageSize;
    static constexpr std::chrono::milliseconds kSearchDebounce = Core::kSearchDebounce;
    static constexpr std::chrono::milliseconds kFilterDebounce = Core::kFilterDebounce;
    using Answers = Core::Answers;

    // Loads nothing until ensureLoaded. A null repository means the application's.
    explicit EnemController(std::unique_ptr<EnemRepository> repository = {}, BankControllerParts parts = {},
                            QObject *parent = nullptr);
    ~EnemController() override;

    [[nodiscard]] EnemRepository &repository() const { return *m_core.repository(); }
    [[nodiscard]] const QList<EnemQuestionModel> &questions() const { return m_core.list().questions; }
    [[nodiscard]] bool isLoading() const { return m_core.list().isLoading; }
    [[nodiscard]] bool isLoadingMore() const { return m_core.list().isLoadingMore; }
    [[nodiscard]] bool hasMore() const { return m_core.list().hasMore; }
    [[nodiscard]] const std::optional<QString> &error() const { return m_core.list().error; }
    [[nodiscard]] const std::optional<QString> &loadMoreError() const { return m_core.list().loadMoreError; }
    [[nodiscard]] const QList<qint64> &availableYears() const { return m_availableYears; }
    [[nodiscard]] const EnemFilterState &filter() const { return m_filter; }
    [[nodiscard]] const QString &search() const { return m_search; }
    [[nodiscard]] bool isFiltering() const { return !m_filter.isEmpty() || !m_search.isEmpty(); }
    [[nodiscard]] bool isEmptyResult() const { return m_core.isEmptyResult(); }

    // Once: the years and the first page, together.
    QCoro::Task<> ensureLoaded();
    QCoro::Task<> refresh() { return m_core.refresh(); }
    QCoro::Task<> loadMore() { return m_core.loadMore(); }
    QCoro::Task<> retryLoadMore() { return m_core.retryLoadMore(); }
    void updateFilter(const EnemFilterState &filter);
    void onSearchChanged(const QString &text);
    void clearFilter();
    void clearFilterAndSearch();

    void selectLetter(const QString &letter, qint64 questionId);
    QCoro::Task<> confirmAnswer(qint64 questionId, std::optional<int> timeSpentSeconds = std::nullopt);
    [[nodiscard]] EnemAnswerState getAnswerState(qint64 questionId) const { return m_core.answers().read(questionId); }
    [[nodiscard]] std::shared_ptr<Answers::Cell> answerListenable(qint64 questionId) { return m_core.answers().notifierFor(questionId); }
    [[nodiscard]] int elapsedSecondsFor(qint64 questionId) const { return m_core.elapsedSecondsFor(questionId); }

    void dispose() { m_core.dispose(); }
    [[nodiscard]] bool isDisposed() const { return m_core.isDisposed(); }

Q_SIGNALS:
    void changed();
    void answerConfirmed(qint64 questionId);
    void answerFailed(qint64 questionId, const QString &message);

private:
    QCoro::Task<> loadYears();

    AnswerFeedback *m_feedback;
    QList<qint64> m_availableYears;
    EnemFilterState m_filter;
    QString m_search;
    bool m_started = false;
    Core m_core;
};

} // namespace kelvra
