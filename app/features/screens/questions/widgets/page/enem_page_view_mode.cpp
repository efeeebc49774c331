/*
 * Fills a PageViewFrame with ENEM questions, one per page, taking questions and answer states from
 * the controller. Its changed signal triggers a rebuild; needsCard() compares the page with what
 * buildCard() last recorded and so tells whether the card is out of date. The bar offers a confirm
 * button until the answer is confirmed, then the result banner. Confirming stops the page's clock,
 * submits the elapsed seconds, and on success runs the completion steps before onAnswered.
 */
#include "features/screens/questions/widgets/page/enem_page_view_mode.h"

#include "core/widgets/app_message.h"
#include "features/screens/questions/controllers/enem_controller.h"
#include "core/services/questions/question_completion_service.h"
#include "core/widgets/questions/attach/question_attachment.h"
#include "core/widgets/questions/card/question_confirm_button.h"
#include "core/widgets/questions/card/question_result_banner.h"
#include "features/screens/questions/widgets/enem/enem_card_rules.h"
#include "features/screens/questions/widgets/enem/enem_question_card.h"
#include "platform/async/async.h"

namespace kelvra {

// The base is constructed before the members, so displayNotifier is read while inputs is still
// whole; the move into m_in comes after.
EnemPageViewMode::EnemPageViewMode(Inputs inputs, QWidget *parent)
    : PageViewFrame(inputs.displayNotifier, parent), m_in(std::move(inputs)), m_ctrl(m_in.controller)
{
    connect(m_ctrl, &EnemController::changed, this, [this] { rebuild(); });
    // A submission that was not accepted leaves the question unconfirmed with its letter;
    // the student reads why and confirms again.
    connect(m_ctrl, &EnemController::answerFailed, this, [this](qint64, const QString &message) {
        // confirmAnswer() stopped the clock before submitting, so it has to run on for the next
        // try.
        clock().resume();
        AppMessage::error(this, message);
    });
    // Comes last, when the inputs are stored and both signals are connected.
    start(m_in.initialIndex);
}

EnemPageViewMode::~EnemPageViewMode() = default;

int EnemPageViewMode::count() const
{
    return m_ctrl ? int(m_ctrl->questions().size()) : 0;
}

QString EnemPageViewMode::keyOf(int page) const
{
    return QString::number(page);
}

void EnemPageViewMode::watch(int page)
{
    const qint64 id = m_ctrl->questions().at(page).id;
    // Captures the question's id and not its page, so the callback keeps to the same question if
    // the list changes.
    followAnswer(QString::number(id), [this, id] { return m_ctrl->answerListenable(id); });
}

bool EnemPageViewMode::needsCard(int page) const
{
    const EnemQuestionModel &q = m_ctrl->questions().at(page);
    // Nothing has been recorded before the first card, so the empty m_shownQuestion asks for one.
    return !m_shownQuestion || *m_shownQuestion != q || m_shownState != m_ctrl->getAnswerState(q.id);
}

QWidget *EnemPageViewMode::buildCard(int page)
{
    const EnemQuestionModel q = m_ctrl->questions().at(page);
    const EnemAnswerState state = m_ctrl->getAnswerState(q.id);
    // needsCard() compares against these two, so they must be stored together with each card
    // built.
    m_shownQuestion = q;
    m_shownState = state;
    EnemQuestionCard::Inputs in;
    in.question = q;
    in.answerState = state;
    // The handlers hold a guarded controller and the id, so a late call does nothing once the
    // controller is gone.
    const QPointer<EnemController> ctrl = m_ctrl;
    const qint64 id = q.id;
    in.onSelectLetter = [ctrl, id](const QString &letter) {
        if (ctrl)
            ctrl->selectLetter(letter, id);
    };
    in.onConfirm = [ctrl, id]() -> QCoro::Task<> {
        if (ctrl)
            co_await ctrl->confirmAnswer(id);
    };
    // Confirm button and result come from buildBarTop() instead.
    in.hideFooter = true;
    QWidget *card = new EnemQuestionCard(std::move(in));
    if (m_in.attach)
        card = m_in.attach(card, attachmentFromEnemQuestion(q));
    return card;
}

QWidget *EnemPageViewMode::buildBarTop(int page)
{
    const EnemQuestionModel &q = m_ctrl->questions().at(page);
    const EnemAnswerState state = m_ctrl->getAnswerState(q.id);
    if (state.isConfirmed) {
        std::function<void()> next;
        // The last page gets an empty next: of 5 questions, page 3 leads to page 4, and page 4
        // leads nowhere.
        if (page < count() - 1) {
            const QPointer<EnemPageViewMode> self(this);
            next = [self, page] {
                if (self)
                    self->goTo(page + 1);
            };
        }
        std::optional<QString> correct;
        if (state.result)
            correct = state.result->correctLetter;
        return new QuestionResultBanner(enemIsCorrect(state), correct, std::nullopt, next);
    }
    const QPointer<EnemPageViewMode> self(this);
    return new QuestionConfirmButton(state.selectedLetter.has_value(), state.isLoading, [self]() -> QCoro::Task<> {
        if (self)
            co_await self->confirmAnswer();
    });
}

void EnemPageViewMode::moved(int target)
{
    // Asks for more on reaching the last kLoadAhead pages, ahead of the end of the list.
    if (m_ctrl && target >= count() - kLoadAhead)
        fireAndForget(m_ctrl->loadMore(), "ENEM page view load ahead");
}

QCoro::Task<> EnemPageViewMode::refreshAction()
{
    // The page's clock keeps running through a refresh.
    if (m_in.onRefresh) {
        // A local copy lives in the coroutine's frame, so the function survives the suspension
        // even if this view does not.
        const auto refresh = m_in.onRefresh;
        co_await refresh();
    }
}

QCoro::Task<> EnemPageViewMode::confirmAnswer()
{
    if (!m_ctrl || count() == 0)
        co_return;
    const qint64 id = m_ctrl->questions().at(safePage()).id;
    const EnemAnswerState before = m_ctrl->getAnswerState(id);
    // Without a letter there is nothing to submit, and an answer already confirmed or on its way
    // must not be sent twice.
    if (!before.selectedLetter || before.isConfirmed || before.isLoading)
        co_return;
    clock().stop();
    // Read before the suspension, so waiting for the reply does not count as answering time.
    const int seconds = clock().elapsedSeconds();
    const QPointer<EnemPageViewMode> self(this);
    QPointer<EnemController> ctrl = m_ctrl;
    co_await ctrl->confirmAnswer(id, seconds);
    // Either object may have been destroyed during the wait, so no member is touched before this
    // check.
    if (!self || !ctrl)
        co_return;
    // Read again under the id taken at the start, because the state held in before predates the
    // submission and the page may have changed.
    const EnemAnswerState after = ctrl->getAnswerState(id);
    if (after.isConfirmed && after.result && after.result->success) {
        const std::optional<Json> streak = after.result->streak;
        const bool correct = after.result->isCorrect;
        // Taken before the suspension: the page view may be gone when the hook returns.
        const std::function<void(bool)> answered = m_in.onAnswered;
        co_await QuestionCompletionService::handleAnswerCompleted(QPointer<QWidget>(self.data()), streak,
                                                                  m_in.completionSteps);
        if (answered)
            answered(correct);
    }
}

} // namespace kelvra

#include "moc_enem_page_view_mode.cpp"
