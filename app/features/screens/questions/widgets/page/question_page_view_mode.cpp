/*
 * Feeds the shared page frame with the questions of a QuestionsController and sends answers back
 * to it. A controller change rebuilds the page; a choice in the card goes to selectAlternative,
 * and the confirm button runs confirmAnswer. m_shownQuestion and m_shownState remember what the
 * last card was built from, so a rebuild can keep the card when neither has changed. The page
 * clock starts over on a move or a refresh, stops when an answer is sent and resumes when the
 * controller reports a failure.
 */
#include "features/screens/questions/widgets/page/question_page_view_mode.h"

#include "core/widgets/app_message.h"
#include "features/screens/questions/controllers/questions_controller.h"
#include "core/services/questions/question_completion_service.h"
#include "core/widgets/questions/attach/question_attachment.h"
#include "core/widgets/questions/card/question_card.h"
#include "core/widgets/questions/card/question_confirm_button.h"
#include "core/widgets/questions/card/question_result_banner.h"
#include "core/widgets/questions/question/alternative_look.h"
#include "platform/async/async.h"

namespace kelvra {

// The base class is initialised first, so displayNotifier is read before inputs is moved into
// m_in.
QuestionPageViewMode::QuestionPageViewMode(Inputs inputs, QWidget *parent)
    : PageViewFrame(inputs.displayNotifier, parent), m_in(std::move(inputs)), m_ctrl(m_in.controller)
{
    connect(m_ctrl, &QuestionsController::changed, this, [this] { rebuild(); });
    // A submission that was not accepted leaves the question unconfirmed with its choice;
    // the student reads why and confirms again.
    connect(m_ctrl, &QuestionsController::answerFailed, this, [this](const QString &, const QString &message) {
        // confirmAnswer stopped the clock before sending, so it has to run again for the next try.
        clock().resume();
        AppMessage::error(this, message);
    });
    start(m_in.initialIndex);
}

QuestionPageViewMode::~QuestionPageViewMode() = default;

int QuestionPageViewMode::count() const
{
    // No controller counts as an empty list: the frame then shows its spinner and does not reach
    // the overrides that index the list.
    return m_ctrl ? int(m_ctrl->questions().size()) : 0;
}

QString QuestionPageViewMode::keyOf(int page) const
{
    return m_ctrl->questions().at(page).id;
}

std::optional<QString> QuestionPageViewMode::correctLetter(const QuestionModel &question,
                                                           const std::optional<AnswerResult> &result)
{
    // The result names the right alternative by id while the banner takes a letter, so the id is
    // looked up in the question. No result, no id or an id that matches no alternative gives no
    // letter.
    if (!result || !result->correctAlternativeId)
        return std::nullopt;
    for (const AlternativeModel &a : question.alternatives)
        if (a.id == *result->correctAlternativeId)
            return alternativeLetter(a.orderIndex);
    return std::nullopt;
}

void QuestionPageViewMode::watch(int page)
{
    const QString id = m_ctrl->questions().at(page).id;
    followAnswer(id, [this, id] { return m_ctrl->answerListenable(id); });
}

bool QuestionPageViewMode::needsCard(int page) const
{
    const QuestionModel &q = m_ctrl->questions().at(page);
    // Both are compared by value: choosing another letter changes only the state and still asks
    // for a new card, while a refresh that brings an equal question does not.
    return !m_shownQuestion || *m_shownQuestion != q || m_shownState != m_ctrl->getAnswerState(q.id);
}

QWidget *QuestionPageViewMode::buildCard(int page)
{
    const QuestionModel q = m_ctrl->questions().at(page);
    const QuestionAnswerState state = m_ctrl->getAnswerState(q.id);
    m_shownQuestion = q;
    m_shownState = state;
    QuestionCard::Inputs in;
    in.question = q;
    in.selectedAlternativeId = state.selectedAlternativeId;
    in.isConfirmed = state.isConfirmed;
    in.isLoading = state.isLoading;
    in.result = state.result;
    const QPointer<QuestionsController> ctrl = m_ctrl;
    const QString id = q.id;
    // Holds the id and a weak pointer instead of the list entry, so a tap names the question the
    // card was built for even if the list has changed since.
    in.onSelectAlternative = [ctrl, id](const QString &alternativeId) {
        if (ctrl)
            ctrl->selectAlternative(alternativeId, id);
    };
    in.examMode = !q.isDiscursive();
    QWidget *card = new QuestionCard(std::move(in));
    // The wrap returns the widget to show in the card's place, so from here on card may be the
    // strip around it.
    if (m_in.attach)
        card = m_in.attach(card, attachmentFromQuestion(q));
    return card;
}

QWidget *QuestionPageViewMode::buildBarTop(int page)
{
    const QuestionModel &q = m_ctrl->questions().at(page);
    // A null top leaves the bar with only its counter and buttons.
    if (q.isDiscursive())
        return nullptr;
    const QuestionAnswerState state = m_ctrl->getAnswerState(q.id);
    if (state.isConfirmed) {
        // Stays empty when the state is confirmed without a result; correctLetter then gives no
        // letter either.
        std::optional<qint64> xp;
        if (state.result)
            xp = state.result->xpEarned;
        return new QuestionResultBanner(state.result && state.result->isCorrect, correctLetter(q, state.result), xp);
    }
    const QPointer<QuestionPageViewMode> self(this);
    return new QuestionConfirmButton(state.selectedAlternativeId.has_value(), state.isLoading,
                                     [self]() -> QCoro::Task<> {
                                         if (self)
                                             co_await self->confirmAnswer();
                                     });
}

void QuestionPageViewMode::moved(int target)
{
    if (m_in.onPageChanged)
        m_in.onPageChanged(target);
    // With 20 questions loaded, the request goes out from index 20 - kLoadAhead on. It is not
    // awaited, so the move does not wait for it.
    if (m_ctrl && target >= count() - kLoadAhead)
        fireAndForget(m_ctrl->loadMore(), "page view load ahead");
}

QCoro::Task<> QuestionPageViewMode::refreshAction()
{
    clock().restart();
    if (m_in.onRefresh) {
        // The local copy lives in the coroutine's frame, so the callback survives the wait even if
        // this view is destroyed meanwhile.
        const auto refresh = m_in.onRefresh;
        co_await refresh();
    }
}

QCoro::Task<> QuestionPageViewMode::confirmAnswer()
{
    if (!m_ctrl || count() == 0)
        co_return;
    // The id is kept rather than the page, because a move or a list change during the wait can
    // make safePage give another question.
    const QString id = m_ctrl->questions().at(safePage()).id;
    // One submission at a time: a confirm during a running one does nothing.
    const QuestionAnswerState before = m_ctrl->getAnswerState(id);
    if (before.isLoading || before.isConfirmed || !before.selectedAlternativeId)
        co_return;
    // Stopped before it is read, so the time sent ends at the confirm and the wait for the reply
    // is not counted.
    clock().stop();
    const int seconds = clock().elapsedSeconds();
    const QPointer<QuestionPageViewMode> self(this);
    QPointer<QuestionsController> ctrl = m_ctrl;
    co_await ctrl->confirmAnswer(id, seconds);
    // Either may be gone after the wait, so no member and no controller call may come before this
    // check.
    if (!self || !ctrl)
        co_return;
    const QuestionAnswerState after = ctrl->getAnswerState(id);
    // A submission that was not accepted ends here without the completion steps or the hook; its
    // message comes through answerFailed.
    if (after.isConfirmed && after.result && after.result->success) {
        const std::optional<Json> streak = after.result->streak;
        const bool correct = after.result->isCorrect;
        // Taken before the suspension: the page view may be gone when the hook returns.
        const std::function<void(bool)> answered = m_in.onAnswered;
        co_await QuestionCompletionService::handleAnswerCompleted(QPointer<QWidget>(self.data()), streak,
                                                                  m_in.completionSteps);
        // Runs after the completion steps, and from local copies only, so no check of self is
        // needed.
        if (answered)
            answered(correct);
    }
}

} // namespace kelvra

#include "moc_question_page_view_mode.cpp"
