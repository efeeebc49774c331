/*
 * Decides how a room's exam opens and reports it as an outcome whose kind tells the screen where
 * to go. The load tries the stored questions first and asks the server only when they can't be
 * used; both paths then meet where the answer book, the image URLs and the setup are put together.
 * The refresh goes straight to the server and reports whether to merge answers, move to waiting or
 * leave things alone. Both write the store through the same function, so a later opening reads
 * what either one saved.
 */
#include "features/screens/simulations/screens/exam_loader.h"

#include "features/screens/simulations/models/simulation_clock.h"
#include "features/screens/simulations/screens/exam_screen_rules.h"
#include "features/screens/simulations/services/simulation_answer_queue.h"
#include "features/screens/simulations/services/simulation_question_cache.h"
#include "features/screens/simulations/services/simulation_service.h"

namespace kelvra {

namespace {

bool stillInProgressLoader(const RoomQuestionsData &reply)
{
    // A reply without a status counts as in progress; only a status that is present and different
    // sends the student to waiting.
    return !reply.myStatus || *reply.myStatus == QLatin1String("in_progress");
}

} // namespace

void ExamLoader::keep(const QString &roomId, const RoomQuestionsData &reply)
{
    SimulationQuestionCache::instance().set(roomId, reply.questions, SimulationQuestionCache::Facts::of(reply));
}

// The parameters are values because the coroutine's frame must own them across the wait;
// references could dangle once the caller has returned.
QCoro::Task<ExamLoadOutcome> ExamLoader::load(QString roomId, QPointer<QObject> owner, Prefetch prefetch)
{
    auto &cache = SimulationQuestionCache::instance();
    QList<SimulationQuestion> questions = cache.get(roomId).value_or(QList<SimulationQuestion>());
    std::optional<SimulationQuestionCacheMeta> meta = cache.getMeta(roomId);
    if (!questions.isEmpty() && ExamScreenRules::isDamagedCache(questions)) {
        cache.evict(roomId);
        // Emptying the list makes cacheUsable fail below, so a damaged copy leads to the server
        // whatever its meta says.
        questions.clear();
    }

    ExamLoadOutcome out;
    std::optional<RoomQuestionsData> reply;
    if (ExamScreenRules::cacheUsable(questions, meta)) {
        // cacheUsable has checked that meta is set, which this dereference relies on.
        SimulationClock::setSkew(std::chrono::duration_cast<std::chrono::microseconds>(meta->clockSkew));
        out.fromCache = true;
    } else {
        const SimulationResult<RoomQuestionsData> result = co_await SimulationService::instance().getRoomQuestions(roomId);
        if (!owner)
            co_return out;
        if (!result.isSuccess() || !result.data || result.data->questions.isEmpty()) {
            if (result.error == QLatin1String("room_closed")) {
                out.kind = ExamLoadOutcome::Kind::results;
            } else {
                out.kind = ExamLoadOutcome::Kind::error;
                // A successful reply with an empty list also ends here, and gets this code when it
                // brings no error of its own.
                out.errorCode = result.error.value_or(QStringLiteral("no_questions_found"));
            }
            co_return out;
        }
        reply = *result.data;
        questions = reply->questions;
        keep(roomId, *reply);
        // Read again after keep, so that title, code and member limit below come from what was
        // just stored.
        meta = cache.getMeta(roomId);
    }
    if (!owner)
        co_return out;
    if (reply && !stillInProgressLoader(*reply)) {
        out.kind = ExamLoadOutcome::Kind::waiting;
        co_return out;
    }

    std::shared_ptr<ExamAnswerBook> book = SimulationAnswerQueue::instance().load(roomId);
    if (!book)
        book = std::make_shared<ExamAnswerBook>();
    if (reply)
        book->mergeServer(reply->myAnswers);

    if (prefetch) {
        QStringList urls;
        for (const SimulationQuestion &q : std::as_const(questions))
            urls << q.imageUrls();
        if (!urls.isEmpty())
            prefetch(urls);
    }

    SimulationExamSetup &s = out.setup;
    s.book = std::move(book);
    // reply is set only on the server path and wins there; otherwise the figures come from the
    // stored meta.
    s.durationSeconds = reply ? reply->durationSeconds : meta ? meta->durationSeconds : 3600;
    // A meta without a member limit counts as 1, hence solo; a limit of 2 is not.
    s.isSolo = !meta || meta->maxMembers.value_or(1) < 2;
    s.questions = questions;
    s.code = meta ? meta->code : std::nullopt;
    s.roomId = roomId;
    s.title = meta && meta->title ? *meta->title : QStringLiteral("Simulado");
    s.showProgress = reply ? reply->showProgress : meta ? meta->showProgress.value_or(true) : true;
    s.startedAt = reply ? reply->startedAt : meta ? meta->startedAt : std::nullopt;
    out.kind = ExamLoadOutcome::Kind::exam;
    co_return out;
}

QCoro::Task<ExamRefreshOutcome> ExamLoader::refresh(QString roomId, QPointer<QObject> owner)
{
    const SimulationResult<RoomQuestionsData> result = co_await SimulationService::instance().getRoomQuestions(roomId);
    ExamRefreshOutcome out;
    if (!owner)
        co_return out;
    if (!result.isSuccess() || !result.data) {
        if (result.error == QLatin1String("room_closed"))
            out.kind = ExamRefreshOutcome::Kind::waiting;
        // Other failures leave the kind at nothing, so the stored copy stays untouched.
        co_return out;
    }
    if (!stillInProgressLoader(*result.data)) {
        out.kind = ExamRefreshOutcome::Kind::waiting;
        co_return out;
    }
    keep(roomId, *result.data);
    out.kind = ExamRefreshOutcome::Kind::merge;
    out.answers = result.data->myAnswers;
    co_return out;
}

} // namespace kelvra
