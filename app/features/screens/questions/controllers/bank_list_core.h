#pragma once
// What the olympiad and ENEM bank controllers do alike with their list: the pages loaded
// so far with their flags, the answer states and stopwatches of its questions, the search
// and filter debounces, the reloads they start and the end of it all at disposal.
//
// The owning controller keeps its own filter and search and says how a page is asked
// for (PageRequest, called as each load starts, so it reads the filter that load is for);
// it hears every change of the list through changed. Its coroutines check the owner
// after every wait: an owner gone takes this with it.

#include "core/models/answer_state_store.h"
#include "features/screens/questions/controllers/bank_list_pages.h"
#include "features/screens/questions/controllers/bank_timers.h"
#include "features/screens/questions/services/questions_failure.h"
#include "platform/async/async.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace kelvra {

template<typename Model, typename Repository, typename Key, typename State>
class BankListCore {
public:
    static constexpr int kPageSize = 10;
    static constexpr std::chrono::milliseconds kSearchDebounce{500};
    static constexpr std::chrono::milliseconds kFilterDebounce{220};
    using Answers = AnswerStateStore<Key, State>;
    using Stopwatches = QHash<Key, BankStopwatch>;
    using PageRequest = std::function<QCoro::Task<QList<Model>>(Repository &repository, int page)>;

    struct Owner {
        QObject *object = nullptr;
        std::function<void()> changed;
        PageRequest request;
        const char *reloadName = "";
    };

    BankListCore(std::shared_ptr<Repository> repository, BankTimers &timers, Owner owner)
        : m_repository(std::move(repository)), m_timers(&timers), m_owner(std::move(owner))
    {
    }

    [[nodiscard]] const std::shared_ptr<Repository> &repository() const { return m_repository; }
    [[nodiscard]] const BankListPages<Model> &list() const { return m_list; }
    [[nodiscard]] BankListPages<Model> &list() { return m_list; }
    [[nodiscard]] bool isEmptyResult() const { return !m_list.isLoading && m_list.questions.isEmpty(); }
    [[nodiscard]] Answers &answers() { return m_answers; }
    [[nodiscard]] const Answers &answers() const { return m_answers; }
    [[nodiscard]] Stopwatches &stopwatches() { return m_stopwatches; }
    [[nodiscard]] bool isDisposed() const { return m_disposed; }

    // The first page under the owner's filter and search, in place of the list.
    QCoro::Task<> loadInitial()
    {
        if (m_disposed)
            co_return;
        const int generation = m_list.beginFirst();
        m_owner.changed();

        QPointer<QObject> self(m_owner.object);
        std::shared_ptr<Repository> repo = m_repository;
        std::optional<QList<Model>> page;
        QString failure;
        try {
            QCoro::Task<QList<Model>> fetch = m_owner.request(*repo, 0);
            page = co_await std::move(fetch);
        } catch (...) {
            failure = QuestionsFailure::from(std::current_exception()).message();
        }
        if (!self || m_disposed || generation != m_list.generation)
            co_return;
        m_list.settleFirst(page, failure, kPageSize, questionId);
        m_owner.changed();
    }

    QCoro::Task<> loadMore()
    {
        if (!m_list.canLoadMore() || m_disposed)
            co_return;
        const int generation = m_list.generation;
        m_list.beginMore();
        m_owner.changed();

        QPointer<QObject> self(m_owner.object);
        std::shared_ptr<Repository> repo = m_repository;
        const int next = m_list.page + 1;
        std::optional<QList<Model>> page;
        QString failure;
        try {
            QCoro::Task<QList<Model>> fetch = m_owner.request(*repo, next);
            page = co_await std::move(fetch);
        } catch (...) {
            failure = QuestionsFailure::from(std::current_exception()).message();
        }
        if (!self || m_disposed || generation != m_list.generation)
            co_return;
        m_list.settleMore(page, failure, kPageSize, questionId);
        m_owner.changed();
    }

    QCoro::Task<> retryLoadMore()
    {
        if (!m_list.loadMoreError)
            co_return;
        m_list.loadMoreError.reset();
        m_owner.changed();
        co_await loadMore();
    }

    // The student's cached answers dropped on the repository's side, then the first page again.
    QCoro::Task<> refresh()
    {
        QPointer<QObject> self(m_owner.object);
        std::shared_ptr<Repository> repo = m_repository;
        co_await repo->clearUserCache();
        if (!self || m_disposed)
            co_return;
        forgetAnswers();
        co_await loadInitial();
    }

    // apply changes the owner's filter; the list follows once the filter has rested.
    void updateFilter(const std::function<void()> &apply)
    {
        if (m_disposed)
            return;
        apply();
        m_owner.changed();
        m_filterTimer.restart(*m_timers, kFilterDebounce, [this] { startResetAndLoad(); });
    }

    // apply takes the typed text, trimmed, once the typing has rested; then the list follows.
    void onSearchChanged(const QString &text, std::function<void(const QString &trimmed)> apply)
    {
        if (m_disposed)
            return;
        m_searchTimer.restart(*m_timers, kSearchDebounce, [this, text, apply = std::move(apply)] {
            apply(text.trimmed());
            startResetAndLoad();
        });
    }

    // apply empties the owner's filter (and its search, with search set); the list follows at once.
    void clearFilter(const std::function<void()> &apply, bool search)
    {
        if (m_disposed)
            return;
        m_filterTimer.cancel();
        if (search)
            m_searchTimer.cancel();
        apply();
        startResetAndLoad();
    }

    // A question's time runs from its first selection.
    void startStopwatch(const Key &id)
    {
        if (!m_stopwatches.contains(id))
            m_stopwatches.insert(id, BankStopwatch(*m_timers));
    }

    [[nodiscard]] int elapsedSecondsFor(const Key &id) const
    {
        const auto it = m_stopwatches.constFind(id);
        return it == m_stopwatches.constEnd() ? 0 : it->elapsedSeconds();
    }

    // Ends every load's effect and both timers; the answer cells lose their listeners.
    void dispose()
    {
        if (m_disposed)
            return;
        m_disposed = true;
        m_searchTimer.cancel();
        m_filterTimer.cancel();
        m_answers.dispose();
        m_stopwatches.clear();
    }

private:
    static Key questionId(const Model &q) { return q.id; }

    void forgetAnswers()
    {
        // A question answered again starts its time afresh: a stopwatch never outlives its state.
        m_answers.clear();
        m_stopwatches.clear();
    }

    QCoro::Task<> resetAndLoad()
    {
        forgetAnswers();
        co_await loadInitial();
    }

    void startResetAndLoad() { fireAndForget(resetAndLoad(), m_owner.reloadName); }

    std::shared_ptr<Repository> m_repository;
    BankTimers *m_timers;
    Owner m_owner;
    BankListPages<Model> m_list;
    Answers m_answers;
    Stopwatches m_stopwatches;
    BankDebounce m_searchTimer;
    BankDebounce m_filterTimer;
    bool m_disposed = false;
};

} // namespace kelvra
