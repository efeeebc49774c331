// The olympiad and ENEM controllers driven by scripts on a manual clock: every request
// is held until the script answers it, so stale replies, bursts and timings are exact.
// A row is a script and the event log it must produce.

#include "bank_controller_harness.h"
#include "features/screens/questions/controllers/enem_controller.h"
#include "features/screens/questions/controllers/questions_controller.h"
#include "question_test_support.h"
#include "support/multi_test.h"

#include <QSignalSpy>
#include <QTest>

using namespace kelvra;
using namespace kelvra::test;

namespace {

// Two script sides, one for each controller, offer the same verbs; runScript turns a script line
// into a call on its side and lets the event loop settle before the next. The controller's page
// and answer requests reach a scripted repository, which logs them and waits on a held reply until
// a later "reply", "fail" or "verdict" line names it by index. Time moves only on "+<ms>" lines.
// Requests, sounds and signals share one log, so their order is part of what a row expects. The
// last four tests drive a side by hand and check the controller's state.
const QString kOffline = QStringLiteral("Sem conexão. Verifique a internet e tente de novo.");

QString flag(bool b)
{
    return b ? QStringLiteral("y") : QStringLiteral("n");
}

// The ids a "reply" word gives: 1..k first (repeats), then fresh ones.
QList<qint64> replyIds(qint64 &fresh, int rows, int dup)
{
    QList<qint64> ids;
    // Only fresh rows advance the counter, which runs on across replies. After ten rows, "reply 1
    // 10 dup 2" gives 1, 2 and 11 to 18, so 18 distinct ids in all. In a first reply "dup 1" gives
    // 1 and then 1 to 9: ten rows, nine ids.
    for (int i = 0; i < rows; ++i)
        ids << (i < dup ? qint64(i + 1) : ++fresh);
    return ids;
}

std::exception_ptr offline()
{
    // Wrapped as an exception_ptr because a held reply stores its error and rethrows it inside the
    // coroutine that waits for it.
    return std::make_exception_ptr(QuestionsFailure(QuestionsFailureKind::offline));
}

class ScriptedEnemRepository final : public EnemRepository {
public:
    explicit ScriptedEnemRepository(QStringList &log) : m_log(log) {}
    // Kept in order of arrival and never removed, so an index in a script means the nth request
    // made, whether or not the earlier ones were answered.
    std::vector<std::shared_ptr<Held<QList<EnemQuestionModel>>>> pages;
    std::vector<std::shared_ptr<Held<EnemAnswerResult>>> submits;
    QStringList attemptIds;

    QCoro::Task<QList<EnemQuestionModel>> getQuestions(EnemFilterState filter, int page, QString search) override
    {
        // A QCoro task runs at once up to its first suspension, so the entry and the held reply
        // exist as soon as the controller has made its call. Filter key and search go into one
        // arg() call, so a percent sign in either is not taken for a placeholder.
        m_log << QStringLiteral("get p%1 filter=%2 search=%3").arg(page).arg(filter.cacheKey(), search);
        auto held = std::make_shared<Held<QList<EnemQuestionModel>>>();
        pages.push_back(held);
        co_return co_await awaitHeld(held);
    }
    // Answers at once and logs nothing, so asking for the years leaves no trace in an expected
    // log.
    QCoro::Task<QList<qint64>> getAvailableYears() override { co_return QList<qint64>{2019, 2023, 2021}; }
    QCoro::Task<EnemAnswerResult> submitAnswer(qint64 questionId, QString letter, int seconds, QString attemptId) override
    {
        m_log << QStringLiteral("submit %1 %2 %3").arg(questionId).arg(letter).arg(seconds);
        // Kept apart from the log; the "attempts" word shows them as labels.
        attemptIds << attemptId;
        auto held = std::make_shared<Held<EnemAnswerResult>>();
        submits.push_back(held);
        co_return co_await awaitHeld(held);
    }
    QCoro::Task<> clearUserCache() override
    {
        m_log << QStringLiteral("clear cache");
        co_return;
    }

private:
    QStringList &m_log;
};

class ScriptedQuestionsRepository final : public QuestionsRepository {
public:
    explicit ScriptedQuestionsRepository(QStringList &log) : m_log(log) {}
    std::vector<std::shared_ptr<Held<QList<QuestionModel>>>> pages;
    std::vector<std::shared_ptr<Held<AnswerResult>>> submits;
    QStringList attemptIds;
    // Filled by a test before start(), because the controller may ask for the options as soon as
    // it loads.
    QList<OlympiadOption> olympiads;
    QList<SubjectOption> subjects;

    QCoro::Task<QList<QuestionModel>> getQuestions(QuestionFilterState filter, QuestionsPageRequest request) override
    {
        // This repository is also told which ids are already on screen, and the log gives their
        // number: after a first page with nine distinct ids, the next request says shown=9.
        m_log << QStringLiteral("get p%1 filter=%2 search=%3 shown=%4")
                     .arg(request.page)
                     .arg(filter.cacheKey(), request.searchQuery)
                     .arg(request.alreadyLoadedIds.size());
        auto held = std::make_shared<Held<QList<QuestionModel>>>();
        pages.push_back(held);
        co_return co_await awaitHeld(held);
    }
    QCoro::Task<AnswerResult> submitAnswer(QString alternativeId, QString questionId, int seconds, QString attemptId) override
    {
        m_log << QStringLiteral("submit %1 %2 %3").arg(questionId, alternativeId).arg(seconds);
        attemptIds << attemptId;
        auto held = std::make_shared<Held<AnswerResult>>();
        submits.push_back(held);
        co_return co_await awaitHeld(held);
    }
    QCoro::Task<QList<SubjectOption>> getSubjects() override
    {
        QList<SubjectOption> copy = subjects;
        co_return copy;
    }
    QCoro::Task<QList<OlympiadOption>> getOlympiads() override
    {
        QList<OlympiadOption> copy = olympiads;
        co_return copy;
    }
    QCoro::Task<> clearUserCache() override
    {
        m_log << QStringLiteral("clear cache");
        co_return;
    }

private:
    QStringList &m_log;
};

// A neutral form of the script's verdict, from which each side fills its own result type.
struct Verdict {
    bool success = false;
    bool right = false;
    qint64 xp = 0;
    // Stays nullopt when the script gives no msg=, which is how a row reaches the controller's
    // default text.
    std::optional<QString> message;
};

// The attempt ids of the submissions so far, each named by its first appearance:
// "attempts #1 #1 #2" (an empty id is "none").
QString attemptLabels(const QStringList &ids)
{
    QStringList seen;
    QString out = QStringLiteral("attempts");
    for (const QString &id : ids) {
        if (id.isEmpty()) {
            out += QStringLiteral(" none");
            continue;
        }
        // An id keeps the number of its first appearance, so the same label twice means that the
        // same id was sent twice.
        if (!seen.contains(id))
            seen << id;
        out += QStringLiteral(" #%1").arg(seen.indexOf(id) + 1);
    }
    return out;
}

Verdict verdictOf(const QStringList &words)
{
    Verdict v;
    // Anything but "refused" counts as accepted, and only "right" as right, so "wrong" is an
    // accepted answer with a negative verdict. value() gives an empty string past the end of the
    // list.
    v.success = words.value(2) != QLatin1String("refused");
    v.right = words.value(2) == QLatin1String("right");
    // The options may come in either order. A message is written with underscores because the line
    // was split at its blanks: "msg=Sem_conexão." becomes "Sem conexão.".
    for (const QString &w : words.mid(3)) {
        if (w.startsWith(QLatin1String("xp=")))
            v.xp = w.mid(3).toLongLong();
        if (w.startsWith(QLatin1String("msg=")))
            v.message = w.mid(4).replace(QLatin1Char('_'), QLatin1Char(' '));
    }
    return v;
}

// The ENEM side of a script run.
struct EnemSide {
    QStringList &log;
    // The controller receives pointers to the timers and the feedback, so both are declared before
    // it and, as members are destroyed in reverse order, outlive it.
    ManualBankTimers timers;
    RecordingFeedback feedback{log};
    ScriptedEnemRepository *repo = nullptr;
    std::unique_ptr<EnemController> c;
    qint64 fresh = 0;

    explicit EnemSide(QStringList &l) : log(l)
    {
        auto r = std::make_unique<ScriptedEnemRepository>(log);
        // The pointer is taken before the repository moves into the controller; the script needs
        // it to answer the held requests.
        repo = r.get();
        c = std::make_unique<EnemController>(std::move(r), BankControllerParts{&timers, &feedback});
        // The controller is also the context object, so these connections end with it. The lambdas
        // capture this, so a side must stay where it was built.
        QObject::connect(c.get(), &EnemController::answerFailed, c.get(),
                         [this](qint64 id, const QString &m) { log << QStringLiteral("failed %1: %2").arg(id).arg(m); });
        QObject::connect(c.get(), &EnemController::answerConfirmed, c.get(), [this](qint64 id) { log << QStringLiteral("confirmed %1").arg(id); });
    }
    // Started without waiting: the reply comes from a later script line, so waiting here would
    // never end.
    void start() { fireAndForget(c->ensureLoaded(), "script"); }
    void filter(qint64 year)
    {
        EnemFilterState f;
        // The filter is built from scratch, so a "filter" line replaces the previous year and does
        // not add to it.
        f.selectedYears = {year};
        c->updateFilter(f);
    }
    void noFilter() { c->clearFilter(); }
    void search(const QString &t) { c->onSearchChanged(t); }
    void clearAll() { c->clearFilterAndSearch(); }
    void more() { fireAndForget(c->loadMore(), "script"); }
    void retry() { fireAndForget(c->retryLoadMore(), "script"); }
    void refresh() { fireAndForget(c->refresh(), "script"); }
    void reply(int n, int rows, int dup)
    {
        QList<EnemQuestionModel> page;
        for (qint64 id : replyIds(fresh, rows, dup))
            page << EnemQuestionModel::fromRpc(Json{{"id", id}, {"year", 2020}});
        // at() throws when the script names a request that was never made. Resolving emits the
        // signal that wakes the waiting coroutine, and the script's settle() lets it finish.
        repo->pages.at(size_t(n))->resolve(page);
    }
    void fail(int n) { repo->pages.at(size_t(n))->reject(offline()); }
    // The controller takes the letter first and the question second, the reverse of the script's
    // order.
    void select(const QString &q, const QString &choice) { c->selectLetter(choice, q.toLongLong()); }
    void confirm(const QString &q, std::optional<int> secs) { fireAndForget(c->confirmAnswer(q.toLongLong(), secs), "script"); }
    void verdict(int n, const Verdict &v)
    {
        EnemAnswerResult r;
        r.success = v.success;
        r.isCorrect = v.right;
        r.xpEarned = v.xp;
        r.message = v.message;
        repo->submits.at(size_t(n))->resolve(r);
    }
    QString state() const
    {
        QStringList ids;
        for (const EnemQuestionModel &q : c->questions())
            ids << QString::number(q.id);
        // The count is filled in first and all texts in one arg() call, so a percent sign in an
        // error or a search is left alone. "-" stands for no error.
        return QStringLiteral("state n=%1 more=%2 loading=%3 loadingMore=%4 error=%5 empty=%6 filter=%7 search=%8")
            .arg(ids.size())
            .arg(flag(c->hasMore()), flag(c->isLoading()), flag(c->isLoadingMore()), c->error().value_or(QStringLiteral("-")),
                 flag(c->isEmptyResult()), c->filter().cacheKey(), c->search());
    }
    QString answer(const QString &q) const
    {
        const qint64 id = q.toLongLong();
        const EnemAnswerState s = c->getAnswerState(id);
        // The record is read from the question in the list, not from the answer state, so a row
        // shows whether the controller updated both. It stays "-" when the question is not in the
        // list; 0/- means no attempt and 1/right one right attempt.
        QString record = QStringLiteral("-");
        for (const EnemQuestionModel &m : c->questions()) {
            if (m.id == id)
                record = QStringLiteral("%1/%2").arg(m.userAttemptCount).arg(m.userLastIsCorrect ? (*m.userLastIsCorrect ? "right" : "wrong") : "-");
        }
        return QStringLiteral("answer %1 sel=%2 confirmed=%3 loading=%4 secs=%5 verdict=%6 record=%7")
            .arg(q, s.selectedLetter.value_or(QStringLiteral("-")), flag(s.isConfirmed), flag(s.isLoading))
            .arg(s.timeSpentSeconds)
            .arg(s.result ? (s.result->isCorrect ? "right" : "wrong") : "-", record);
    }
    void dispose() { c->dispose(); }
    // The controller goes while its requests are still held: what they answer must find nothing.
    void destroy() { c.reset(); }
};

// The olympiad side: ids "q<n>", alternatives by the script's choice.
struct OlympiadSide {
    QStringList &log;
    ManualBankTimers timers;
    RecordingFeedback feedback{log};
    ScriptedQuestionsRepository *repo = nullptr;
    // Holds the repository until start() hands it over, so a test can first fill its lists and the
    // route parameters. It is empty afterwards, so a side can be started once.
    std::unique_ptr<ScriptedQuestionsRepository> pendingRepo;
    // Null until start(), unlike the ENEM side, which builds its controller in the constructor;
    // the other verbs need a "start" line before them.
    std::unique_ptr<QuestionsController> c;
    QuestionsRouteParams params;
    qint64 fresh = 0;

    explicit OlympiadSide(QStringList &l) : log(l)
    {
        pendingRepo = std::make_unique<ScriptedQuestionsRepository>(log);
        repo = pendingRepo.get();
    }
    void start()
    {
        // The parameters go in at construction, so changes a test makes to params have to come
        // before this call.
        c = std::make_unique<QuestionsController>(params, std::move(pendingRepo), BankControllerParts{&timers, &feedback});
        QObject::connect(c.get(), &QuestionsController::answerFailed, c.get(),
                         [this](const QString &id, const QString &m) { log << QStringLiteral("failed %1: %2").arg(id, m); });
        QObject::connect(c.get(), &QuestionsController::answerConfirmed, c.get(),
                         [this](const QString &id) { log << QStringLiteral("confirmed %1").arg(id); });
    }
    void filter(qint64 year)
    {
        QuestionFilterState f;
        f.selectedYears = {year};
        c->updateFilter(f);
    }
    void noFilter() { c->clearFilter(); }
    void search(const QString &t) { c->onSearchChanged(t); }
    void clearAll() { c->clearFilterAndSearch(); }
    void more() { fireAndForget(c->loadMore(), "script"); }
    void retry() { fireAndForget(c->retryLoadMore(), "script"); }
    void refresh() { fireAndForget(c->refresh(), "script"); }
    void reply(int n, int rows, int dup)
    {
        QList<QuestionModel> page;
        for (qint64 id : replyIds(fresh, rows, dup))
            page << QuestionModel::fromJson(Json{{"id", QStringLiteral("q%1").arg(id)}});
        repo->pages.at(size_t(n))->resolve(page);
    }
    void fail(int n) { repo->pages.at(size_t(n))->reject(offline()); }
    void select(const QString &q, const QString &choice) { c->selectAlternative(choice, QStringLiteral("q") + q); }
    void confirm(const QString &q, std::optional<int> secs) { fireAndForget(c->confirmAnswer(QStringLiteral("q") + q, secs), "script"); }
    void verdict(int n, const Verdict &v)
    {
        AnswerResult r;
        r.success = v.success;
        r.isCorrect = v.right;
        r.xpEarned = v.xp;
        r.message = v.message;
        repo->submits.at(size_t(n))->resolve(r);
    }
    QString state() const
    {
        // An absent search is printed as empty text, so this line does not tell an absent search
        // from an empty one.
        return QStringLiteral("state n=%1 more=%2 loading=%3 loadingMore=%4 error=%5 empty=%6 filter=%7 search=%8")
            .arg(c->questions().size())
            .arg(flag(c->hasMore()), flag(c->isLoading()), flag(c->isLoadingMore()), c->error().value_or(QStringLiteral("-")),
                 flag(c->isEmptyResult()), c->params().filter.cacheKey(), c->params().search.value_or(QString()));
    }
    QString answer(const QString &q) const
    {
        // An id without a stored state reads as blank: no selection, not confirmed, 0 seconds.
        const QuestionAnswerState s = c->getAnswerState(QStringLiteral("q") + q);
        return QStringLiteral("answer %1 sel=%2 confirmed=%3 loading=%4 secs=%5 verdict=%6")
            .arg(q, s.selectedAlternativeId.value_or(QStringLiteral("-")), flag(s.isConfirmed), flag(s.isLoading))
            .arg(s.timeSpentSeconds)
            .arg(s.result ? (s.result->isCorrect ? "right" : "wrong") : "-");
    }
    void dispose() { c->dispose(); }
    // The controller goes while its requests are still held: what they answer must find nothing.
    void destroy() { c.reset(); }
};

template<typename Side>
QStringList runScript(const QStringList &script)
{
    // Each run has its own log and side, so rows cannot affect each other. The log is declared
    // first because the side keeps a reference to it and is destroyed before it.
    QStringList log;
    Side side(log);
    for (const QString &line : script) {
        // Splitting at each blank loses the spacing, so the search text is cut from the whole line
        // instead: "search  abc " hands over " abc " with its blanks. A missing time after
        // "confirm" becomes nullopt, which leaves the time to the controller's clock.
        const QStringList w = line.split(QLatin1Char(' '));
        const QString &word = w.front();
        // A word that matches no branch is written to the log, so a misspelt script fails its
        // comparison and is not passed over.
        if (word == QLatin1String("start"))
            side.start();
        else if (word.startsWith(QLatin1Char('+')))
            side.timers.advance(word.mid(1).toLongLong());
        else if (word == QLatin1String("filter"))
            side.filter(w.value(1).toLongLong());
        else if (word == QLatin1String("nofilter"))
            side.noFilter();
        else if (word == QLatin1String("search"))
            side.search(line.mid(7));
        else if (word == QLatin1String("clearall"))
            side.clearAll();
        else if (word == QLatin1String("more"))
            side.more();
        else if (word == QLatin1String("retry"))
            side.retry();
        else if (word == QLatin1String("refresh"))
            side.refresh();
        else if (word == QLatin1String("reply"))
            side.reply(w.value(1).toInt(), w.value(2).toInt(), w.value(3) == QLatin1String("dup") ? w.value(4).toInt() : 0);
        else if (word == QLatin1String("fail"))
            side.fail(w.value(1).toInt());
        else if (word == QLatin1String("select"))
            side.select(w.value(1), w.value(2));
        else if (word == QLatin1String("confirm"))
            side.confirm(w.value(1), w.size() > 2 ? std::optional<int>(w.value(2).toInt()) : std::nullopt);
        else if (word == QLatin1String("verdict"))
            side.verdict(w.value(1).toInt(), verdictOf(w));
        else if (word == QLatin1String("state"))
            log << side.state();
        else if (word == QLatin1String("answer"))
            log << side.answer(w.value(1));
        else if (word == QLatin1String("attempts"))
            log << attemptLabels(side.repo->attemptIds);
        else if (word == QLatin1String("dispose"))
            side.dispose();
        else if (word == QLatin1String("destroy"))
            side.destroy();
        else
            log << QStringLiteral("unknown word: ") + line;
        // Coroutines and queued events get to finish here. Without this a "state" line could still
        // see what held before the reply ahead of it.
        settle();
    }
    return log;
}

// The key of a filter with nothing chosen. Years take the first place: 2019 alone gives
// "2019|||||".
const QString kEmptyEnem = QStringLiteral("|||||");
// The olympiad key has more places, with olympiads first, subjects second and years fifth: 2019
// alone gives "||||2019|||".
const QString kEmptyOlympiad = QStringLiteral("|||||||");

} // namespace

class TestBankControllers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init() before and cleanup() after each table row as well as each plain test,
    // so every row starts with a new session; if init() fails, the row is not run. The requests in
    // the scripts go to the scripted repositories.
    void init() { QVERIFY2(m_session.start(), qPrintable(m_session.error())); }
    void cleanup() { m_session.stop(); }
    void enemScripts_data();
    void enemScripts();
    void olympiadScripts_data();
    void olympiadScripts();
    void linkReferencesResolveBeforeTheFirstLoad();
    void availableYearsUniteTheChosenOlympiads();
    void focusFollowsTheLinkUntilTheFilterChanges();
    void answerCellsTellOnlyTheirOwnListeners();

private:
    LocalSession m_session;
};

void TestBankControllers::enemScripts_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QStringList>("expected");
    const QString e = kEmptyEnem;
    const QString get0 = QStringLiteral("get p0 filter=%1 search=").arg(e);
    // A page of ten rows counts as full, so more=y. The empty page turns that off without setting
    // an error, and the last "more" sends nothing.
    QTest::newRow("ten rows page on, an empty page ends without an error")
        << QStringList{"start", "reply 0 10", "state", "more", "reply 1 0", "state", "more"}
        << QStringList{get0, "state n=10 more=y loading=n loadingMore=n error=- empty=n filter=" + e + " search=",
                       "get p1 filter=" + e + " search=", "state n=10 more=n loading=n loadingMore=n error=- empty=n filter=" + e + " search="};
    // Nine rows are one short of a full page, so "more" leaves no entry in the log.
    QTest::newRow("nine rows end the list") << QStringList{"start", "reply 0 9", "more", "state"}
                                            << QStringList{get0, "state n=9 more=n loading=n loadingMore=n error=- empty=n filter=" + e + " search="};
    // Whether there is more depends on the ten rows received, not on the eight that were new; the
    // list grows from 10 to 18.
    QTest::newRow("repeated ids count toward the full page")
        << QStringList{"start", "reply 0 10", "more", "reply 1 10 dup 2", "state"}
        << QStringList{get0, "get p1 filter=" + e + " search=", "state n=18 more=y loading=n loadingMore=n error=- empty=n filter=" + e + " search="};
    // After a failed first page there is no next page to ask for: more=n, with the error and the
    // empty flag set together.
    QTest::newRow("a failed first page")
        << QStringList{"start", "fail 0", "state"}
        << QStringList{get0, "state n=0 more=n loading=n loadingMore=n error=" + kOffline + " empty=y filter=" + e + " search="};
    // The retry asks for page 1 again and does not skip to page 2. It is the third request made,
    // so it is answered as number 2, and the list ends at 10 + 3 = 13.
    QTest::newRow("a failed next page keeps the list, retry asks again")
        << QStringList{"start", "reply 0 10", "more", "fail 1", "retry", "reply 2 3", "state"}
        << QStringList{get0, "get p1 filter=" + e + " search=", "get p1 filter=" + e + " search=",
                       "state n=13 more=n loading=n loadingMore=n error=- empty=n filter=" + e + " search="};
    // A filter shows in the state at once, but its load waits 220 ms, and a second filter starts
    // the wait again: chosen at 100 ms, 2020 is requested at 320 ms, and 2019 never is. The old
    // ten rows stay until the reply.
    QTest::newRow("one reload per burst of filters, each shown at once")
        << QStringList{"start", "reply 0 10", "filter 2019", "state", "+100", "filter 2020", "+219", "state", "+1", "reply 1 4", "state"}
        << QStringList{get0, "state n=10 more=y loading=n loadingMore=n error=- empty=n filter=2019||||| search=",
                       "state n=10 more=y loading=n loadingMore=n error=- empty=n filter=2020||||| search=",
                       "get p0 filter=2020||||| search=", "state n=4 more=n loading=n loadingMore=n error=- empty=n filter=2020||||| search="};
    // Keys wait 500 ms from the last one. Unlike a filter, the text reaches the state only with
    // the load: at 499 ms search is still empty.
    QTest::newRow("one reload per burst of keys, trimmed")
        << QStringList{"start", "reply 0 10", "search a", "+200", "search ab", "+200", "search  abc ", "+499", "state", "+1"}
        << QStringList{get0, "state n=10 more=y loading=n loadingMore=n error=- empty=n filter=" + e + " search=",
                       "get p0 filter=" + e + " search=abc"};
    // Replies arrive in the wrong order: the newer request's three rows stand, and the ten rows of
    // the first request change nothing.
    QTest::newRow("a stale first page is dropped")
        << QStringList{"start", "filter 2019", "+220", "reply 1 3", "reply 0 10", "state"}
        << QStringList{get0, "get p0 filter=2019||||| search=", "state n=3 more=n loading=n loadingMore=n error=- empty=n filter=2019||||| search="};
    // Reply 1 belongs to page 1 of the old filter. It must neither add rows nor clear the flags,
    // since the new load is still out; the reply to that load clears both flags.
    QTest::newRow("a stale next page leaves the new load's flags")
        << QStringList{"start", "reply 0 10", "more", "filter 2019", "+220", "reply 1 10", "state", "reply 2 5", "state"}
        << QStringList{get0, "get p1 filter=" + e + " search=", "get p0 filter=2019||||| search=",
                       "state n=10 more=y loading=y loadingMore=y error=- empty=n filter=2019||||| search=",
                       "state n=5 more=n loading=n loadingMore=n error=- empty=n filter=2019||||| search="};
    // Choosing 2021 and clearing it inside the 220 ms leaves one request, with the empty filter
    // and the search x. No reply follows, so the state shows loading=y over the old two rows.
    QTest::newRow("clearing the filter keeps the search")
        << QStringList{"start", "reply 0 10", "search x", "+500", "reply 1 2", "filter 2021", "nofilter", "+220", "state"}
        << QStringList{get0, "get p0 filter=" + e + " search=x", "get p0 filter=" + e + " search=x",
                       "state n=2 more=n loading=y loadingMore=n error=- empty=n filter=" + e + " search=x"};
    // The clock starts at the first selection and changing the letter does not restart it: 40,000
    // + 900 ms gives 40 whole seconds. The "profile" entry is there because the answer earned XP.
    QTest::newRow("time from the first selection; a right answer with XP")
        << QStringList{"start", "reply 0 10", "select 3 A", "+40000", "select 3 B", "+900", "confirm 3", "answer 3", "verdict 0 right xp=10", "answer 3"}
        << QStringList{get0, "submit 3 B 40", "answer 3 sel=B confirmed=n loading=y secs=40 verdict=- record=0/-", "sound success",
                       "haptic medium", "profile", "confirmed 3", "answer 3 sel=B confirmed=y loading=n secs=40 verdict=right record=1/right"};
    // The 17 seconds passed to "confirm" are sent although the clock has not moved. Once
    // confirmed, neither a new letter nor another "confirm" has an effect, and without XP the
    // profile is not reloaded.
    QTest::newRow("a wrong answer without XP; the given time wins")
        << QStringList{"start", "reply 0 10", "select 2 C", "confirm 2 17", "verdict 0 wrong", "select 2 D", "confirm 2", "answer 2"}
        << QStringList{get0, "submit 2 C 17", "sound error", "haptic vibrate", "confirmed 2",
                       "answer 2 sel=C confirmed=y loading=n secs=17 verdict=wrong record=1/wrong"};
    QTest::newRow("nothing selected, nothing sent") << QStringList{"start", "reply 0 10", "confirm 4", "answer 4"}
                                                    << QStringList{get0, "answer 4 sel=- confirmed=n loading=n secs=0 verdict=- record=0/-"};
    // A refusal plays no sound and leaves the attempt record alone. The letter stays selected and
    // the clock keeps its start, so the second submission sends 10 + 5 = 15 seconds.
    QTest::newRow("a refused submission is no verdict: retry with the time running on")
        << QStringList{"start", "reply 0 10", "select 5 E", "+10000", "confirm 5", "verdict 0 refused msg=Sem_conexão.", "answer 5", "+5000",
                       "confirm 5", "verdict 1 right", "answer 5"}
        << QStringList{get0, "submit 5 E 10", "failed 5: Sem conexão.", "answer 5 sel=E confirmed=n loading=n secs=10 verdict=- record=0/-",
                       "submit 5 E 15", "sound success", "haptic medium", "confirmed 5",
                       "answer 5 sel=E confirmed=y loading=n secs=15 verdict=right record=1/right"};
    // Without msg= the result carries no message, and the controller supplies its own text.
    QTest::newRow("a refusal without a reason gets the default message")
        << QStringList{"start", "reply 0 10", "select 5 E", "confirm 5", "verdict 0 refused"}
        << QStringList{get0, "submit 5 E 0", "failed 5: Não foi possível enviar sua resposta. Tente de novo."};
    // While the submission is out the answer is locked: "select 1 B" is ignored too, and the
    // verdict belongs to A.
    QTest::newRow("a second confirm while sending is ignored")
        << QStringList{"start", "reply 0 10", "select 1 A", "confirm 1", "confirm 1", "select 1 B", "verdict 0 wrong", "answer 1"}
        << QStringList{get0, "submit 1 A 0", "sound error", "haptic vibrate", "confirmed 1",
                       "answer 1 sel=A confirmed=y loading=n secs=0 verdict=wrong record=1/wrong"};
    // "dup 10" brings back ids 1 to 10, so question 1 is the same question with a blank answer.
    // Its time counts from the new selection: 5 seconds, not 35.
    QTest::newRow("a refresh forgets answers and their time")
        << QStringList{"start", "reply 0 10", "select 1 A", "+30000", "confirm 1", "verdict 0 right", "refresh", "reply 1 10 dup 10", "answer 1",
                       "select 1 B", "+5000", "confirm 1"}
        << QStringList{get0, "submit 1 A 30", "sound success", "haptic medium", "confirmed 1", "clear cache", get0,
                       "answer 1 sel=- confirmed=n loading=n secs=0 verdict=- record=0/-", "submit 1 B 5"};
    // The verdict comes after the list was reloaded. The XP is real, so the profile is still
    // reloaded, but there is no sound and no confirmation, and question 1 in the new list stays
    // unmarked.
    QTest::newRow("a reload during the submission keeps the new list clean")
        << QStringList{"start", "reply 0 10", "select 1 A", "confirm 1", "filter 2019", "+220", "verdict 0 right xp=10", "reply 1 10 dup 10", "answer 1"}
        << QStringList{get0, "submit 1 A 0", "get p0 filter=2019||||| search=", "profile",
                       "answer 1 sel=- confirmed=n loading=n secs=0 verdict=- record=0/-"};
    // The search would have been due at 500 ms, but disposal stops it. The late reply changes
    // nothing either, so the state keeps loading=y from the moment of disposal.
    QTest::newRow("disposed with a load and a timer pending")
        << QStringList{"start", "search abc", "dispose", "+600", "reply 0 10", "state"}
        << QStringList{get0, "state n=0 more=y loading=y loadingMore=n error=- empty=n filter=" + e + " search="};
    // Compared with the reload above, disposal goes further: even the XP in the late verdict
    // brings no profile reload.
    QTest::newRow("disposed during a submission")
        << QStringList{"start", "reply 0 10", "select 1 A", "confirm 1", "dispose", "verdict 0 right xp=10", "answer 1"}
        << QStringList{get0, "submit 1 A 0", "answer 1 sel=- confirmed=n loading=n secs=0 verdict=- record=0/-"};
    QTest::newRow("gone with a first page and a search pending")
        << QStringList{"start", "search abc", "destroy", "+600", "reply 0 10"} << QStringList{get0};
    QTest::newRow("gone while the next page and an answer are out")
        << QStringList{"start", "reply 0 10", "select 1 A", "confirm 1", "more", "destroy", "reply 1 10", "verdict 0 right xp=10"}
        << QStringList{get0, "submit 1 A 0", "get p1 filter=" + e + " search="};
}

void TestBankControllers::enemScripts()
{
    QFETCH(QStringList, script);
    QFETCH(QStringList, expected);
    QCOMPARE(runScript<EnemSide>(script), expected);
}

void TestBankControllers::olympiadScripts_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QStringList>("expected");
    const QString e = kEmptyOlympiad;
    const QString get0 = QStringLiteral("get p0 filter=%1 search= shown=0").arg(e);
    // The end of a state line for a finished load with no filter and no search.
    const QString idle = QStringLiteral("loading=n loadingMore=n error=- empty=n filter=%1 search=").arg(e);
    // The ten rows hold id 1 twice, so nine are listed, yet the page counts as full and the next
    // one is requested with shown=9.
    QTest::newRow("repeats inside a full first page still page on")
        << QStringList{"start", "reply 0 10 dup 1", "state", "more", "reply 1 0", "state"}
        << QStringList{get0, "state n=9 more=y " + idle, "get p1 filter=" + e + " search= shown=9", "state n=9 more=n " + idle};
    QTest::newRow("one reload per burst of filters")
        << QStringList{"start", "reply 0 10", "filter 2019", "+100", "filter 2020", "+219", "+1", "reply 1 4", "state"}
        << QStringList{get0, "get p0 filter=||||2020||| search= shown=0",
                       "state n=4 more=n loading=n loadingMore=n error=- empty=n filter=||||2020||| search="};
    // The first text is replaced before its 500 ms are over. A text of blanks alone removes the
    // search, so the third request equals the first; it is still unanswered when the state is
    // taken, which therefore shows loading=y over two rows.
    QTest::newRow("one reload per burst of keys; blanks remove the search")
        << QStringList{"start", "reply 0 10", "search a", "+200", "search  ab ", "+500", "reply 1 2", "search   ", "+500", "state"}
        << QStringList{get0, "get p0 filter=" + e + " search=ab shown=0", get0,
                       "state n=2 more=n loading=y loadingMore=n error=- empty=n filter=" + e + " search="};
    // "clearall" loads at once, with no wait in the script. Reply 1 answers the page asked for
    // before it and is dropped, and the ten old rows stay until reply 2 brings three.
    QTest::newRow("a reload drops the next page in flight")
        << QStringList{"start", "reply 0 10", "more", "clearall", "reply 1 10", "state", "reply 2 3", "state"}
        << QStringList{get0, "get p1 filter=" + e + " search= shown=10", get0, "state n=10 more=y loading=y loadingMore=y error=- empty=n filter=" + e + " search=",
                       "state n=3 more=n " + idle};
    // 12,500 ms is sent as 12 whole seconds, and the alternative chosen last is the one submitted.
    QTest::newRow("time from the first selection, sounds and one profile reload")
        << QStringList{"start", "reply 0 10", "select 2 alt-a", "+12500", "select 2 alt-b", "confirm 2", "verdict 0 right xp=10", "answer 2"}
        << QStringList{get0, "submit q2 alt-b 12", "sound success", "haptic medium", "profile", "confirmed q2",
                       "answer 2 sel=alt-b confirmed=y loading=n secs=12 verdict=right"};
    // The second submission sends 3 + 2 = 5 seconds, because a refusal does not restart the clock.
    QTest::newRow("a refused submission goes back to the selection")
        << QStringList{"start", "reply 0 10", "select 2 alt-a", "+3000", "confirm 2", "verdict 0 refused msg=Alternativa_inválida.", "answer 2",
                       "+2000", "confirm 2"}
        << QStringList{get0, "submit q2 alt-a 3", "failed q2: Alternativa inválida.", "answer 2 sel=alt-a confirmed=n loading=n secs=3 verdict=-",
                       "submit q2 alt-a 5"};
    // The first two submissions carry the same choice and the same id, so a repeat can be told
    // from a new attempt; alt-b is a different answer and gets a new id.
    QTest::newRow("a retry of a choice sends its attempt id again, another choice a new one")
        << QStringList{"start", "reply 0 10", "select 2 alt-a", "confirm 2", "verdict 0 refused msg=Sem_conexão.", "confirm 2",
                       "verdict 1 refused msg=Sem_conexão.", "select 2 alt-b", "confirm 2", "verdict 2 wrong", "attempts"}
        << QStringList{get0, "submit q2 alt-a 0", "failed q2: Sem conexão.", "submit q2 alt-a 0", "failed q2: Sem conexão.",
                       "submit q2 alt-b 0", "sound error", "haptic vibrate", "confirmed q2", "attempts #1 #1 #2"};
    // The third "confirm" comes after the verdict and sends nothing either: an accepted answer is
    // final until the list is reloaded.
    QTest::newRow("a second confirm while sending is ignored")
        << QStringList{"start", "reply 0 10", "select 1 x", "confirm 1", "confirm 1", "verdict 0 wrong", "confirm 1"}
        << QStringList{get0, "submit q1 x 0", "sound error", "haptic vibrate", "confirmed q1"};
    // Without "dup" the reply brings q11 to q20, yet q1 can still be selected and sent: answers
    // are kept by id and do not need the question in the list.
    QTest::newRow("a refresh forgets answers and their time")
        << QStringList{"start", "reply 0 10", "select 1 x", "+20000", "confirm 1", "verdict 0 wrong", "refresh", "reply 1 10", "select 1 y",
                       "+4000", "confirm 1"}
        << QStringList{get0, "submit q1 x 20", "sound error", "haptic vibrate", "confirmed q1", "clear cache", get0, "submit q1 y 4"};
    // "nofilter" reloads at once even though no filter was set. The late verdict earned no XP, so
    // it leaves nothing in the log.
    QTest::newRow("a reload during the submission keeps the new list clean")
        << QStringList{"start", "reply 0 10", "select 1 x", "confirm 1", "nofilter", "verdict 0 right", "reply 1 10", "answer 1"}
        << QStringList{get0, "submit q1 x 0", get0, "answer 1 sel=- confirmed=n loading=n secs=0 verdict=-"};
    // The year was stored at once and still shows, but its request was waiting for the 220 ms and
    // is never sent.
    QTest::newRow("disposed with a load in flight")
        << QStringList{"start", "filter 2019", "dispose", "+300", "reply 0 10", "state"}
        << QStringList{get0, "state n=0 more=y loading=y loadingMore=n error=- empty=n filter=||||2019||| search="};
    QTest::newRow("gone with a first page and a filter pending")
        << QStringList{"start", "filter 2019", "destroy", "+300", "reply 0 10"} << QStringList{get0};
    QTest::newRow("gone while the next page loads")
        << QStringList{"start", "reply 0 10", "more", "destroy", "fail 1"}
        << QStringList{get0, "get p1 filter=" + e + " search= shown=10"};
}

void TestBankControllers::olympiadScripts()
{
    QFETCH(QStringList, script);
    QFETCH(QStringList, expected);
    QCOMPARE(runScript<OlympiadSide>(script), expected);
}

void TestBankControllers::linkReferencesResolveBeforeTheFirstLoad()
{
    QStringList log;
    OlympiadSide side(log);
    const QString orm = QStringLiteral("0f0e0d0c-0000-4000-8000-000000000001");
    const QString obf = QStringLiteral("0f0e0d0c-0000-4000-8000-000000000002");
    const QString math = QStringLiteral("5a5a5a5a-0000-4000-8000-000000000001");
    side.repo->olympiads = {OlympiadOption{obf, QStringLiteral("Olimpíada Brasileira de Física"), QStringLiteral("OBF"), QStringLiteral("fisica-brasil"), {}, {}, {2022}},
                            OlympiadOption{orm, QStringLiteral("Olimpíada Regional de Matemática"), QStringLiteral("ORM"), QStringLiteral("regional"), {}, {}, {2023}}};
    side.repo->subjects = {SubjectOption{math, QStringLiteral("Matemática")}};
    // A short name in capitals with an accent, a slug written as words, and no match.
    side.params.filter.selectedOlympiadIds = {QStringLiteral("ÓRM"), QStringLiteral("Física Brasil"), QStringLiteral("nenhuma")};
    // "matematica" finds "Matemática" without the accent. "Química" is not among the subjects and
    // leaves no trace in the key.
    side.params.filter.selectedSubjectIds = {QStringLiteral("matematica"), QStringLiteral("Química")};
    side.start();
    settle();
    // The whole log is compared, so this also proves that no earlier request went out with the
    // unresolved names.
    QCOMPARE(log, QStringList{QStringLiteral("get p0 filter=%1,%2|%3|||||| search= shown=0").arg(orm, obf, math)});
    // The resolved ids replace the link's words in the parameters as well, so later loads and the
    // filter view work from ids.
    QCOMPARE(side.c->params().filter.selectedOlympiadIds.values(), (QList<QString>{orm, obf}));
    QCOMPARE(side.c->olympiads().size(), 2);
}

void TestBankControllers::availableYearsUniteTheChosenOlympiads()
{
    QStringList log;
    OlympiadSide side(log);
    side.repo->olympiads = {OlympiadOption{QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("A"), {}, {}, {}, {2021, 2019}},
                            OlympiadOption{QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("B"), {}, {}, {}, {2023, 2021}}};
    side.start();
    settle();
    // With no olympiad chosen the years of all are united: 2021 occurs in both lists and appears
    // once, and the newest comes first.
    QCOMPARE(side.c->availableYears(), (QList<qint64>{2023, 2021, 2019}));
    QuestionFilterState f;
    f.selectedOlympiadIds = {QStringLiteral("a")};
    // The years follow the filter at once; the clock is not advanced, so no reload is involved.
    side.c->updateFilter(f);
    QCOMPARE(side.c->availableYears(), (QList<qint64>{2021, 2019}));
}

void TestBankControllers::focusFollowsTheLinkUntilTheFilterChanges()
{
    QStringList log;
    OlympiadSide side(log);
    side.params.focusedQuestionId = QStringLiteral("q3");
    side.start();
    QCOMPARE(side.c->focusedQuestionIndex(), -1); // not loaded yet
    side.reply(0, 10, 0);
    settle();
    // The reply brings q1 to q10, so q3 stands at index 2.
    QCOMPARE(side.c->focusedQuestionIndex(), 2);
    // Attached after the load, so it counts focus changes alone.
    QSignalSpy changed(side.c.get(), &QuestionsController::changed);
    side.c->setFocusedQuestion(QStringLiteral("q3"));
    QCOMPARE(changed.count(), 0);
    // An id that is not in the list is still a change and is signalled, though its index is -1.
    side.c->setFocusedQuestion(QStringLiteral("q99"));
    QCOMPARE(side.c->focusedQuestionIndex(), -1);
    QCOMPARE(changed.count(), 1);
    side.c->setFocusedQuestion(QStringLiteral("q1"));
    QCOMPARE(side.c->focusedQuestionIndex(), 0);
    side.filter(2020);
    // A new filter drops the focus from the link at once, before the delayed reload.
    QCOMPARE(side.c->params().focusedQuestionId, std::nullopt);
    QVERIFY(side.c->isFiltering());
}

void TestBankControllers::answerCellsTellOnlyTheirOwnListeners()
{
    QStringList log;
    EnemSide side(log);
    side.start();
    // These calls bypass runScript, so the test has to settle the event loop itself.
    side.reply(0, 10, 0);
    settle();
    QSignalSpy list(side.c.get(), &EnemController::changed);
    // The test keeps these handles as a view would, which lets it look at a cell after the
    // controller has let go of it.
    const auto one = side.c->answerListenable(1);
    const auto two = side.c->answerListenable(2);
    QSignalSpy oneSpy(one.get(), &AnswerCellSignal::changed);
    QSignalSpy twoSpy(two.get(), &AnswerCellSignal::changed);
    side.c->selectLetter(QStringLiteral("A"), 1);
    side.c->selectLetter(QStringLiteral("A"), 1); // the same state tells no one
    QCOMPARE(oneSpy.count(), 1);
    QCOMPARE(twoSpy.count(), 0);
    // Selecting a letter does not signal the list, so one answer does not make the whole list
    // redraw.
    QCOMPARE(list.count(), 0);
    // A reset forgets the cells without cutting a view's; disposal cuts them.
    side.c->clearFilter();
    settle();
    // The controller now gives a blank state for question 1, while the handle taken earlier still
    // holds A.
    QCOMPARE(side.c->getAnswerState(1).selectedLetter, std::nullopt);
    QCOMPARE(one->value().selectedLetter, QStringLiteral("A"));
    const auto three = side.c->answerListenable(3);
    QSignalSpy threeSpy(three.get(), &AnswerCellSignal::changed);
    side.c->dispose();
    // A value unlike the cell's blank state: the silence that follows then comes from disposal and
    // not from the rule that an unchanged state tells no one.
    EnemAnswerState chosen;
    chosen.selectedLetter = QStringLiteral("C");
    three->setValue(chosen);
    QCOMPARE(threeSpy.count(), 0);
}

KELVRA_TEST_CLASS(TestBankControllers)
#include "tst_bank_controllers.moc"
