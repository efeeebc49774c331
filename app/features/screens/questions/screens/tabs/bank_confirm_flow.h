#pragma once
// What a bank tab does when a card's confirm is pressed, for either controller: the
// answer is submitted; then, only if the card still shows that question and the answer
// came back confirmed with a successful result, the answer-completed hook runs with the
// reply's streak and the bank session records whether it was right. A submission that
// failed is shown by the card itself and goes no further.

#include "features/screens/questions/controllers/bank_session.h"
#include "core/widgets/questions/card/bank_card_slot.h"
#include "core/services/questions/question_completion_service.h"

#include <QCoroTask>
#include <QPointer>

namespace kelvra {

template<typename Controller, typename Id>
QCoro::Task<> confirmBankCard(QPointer<BankCardSlot> slot, QPointer<Controller> controller, Id id, QString question,
                              QPointer<BankSession> session, AnswerCompletionSteps *steps)
{
    if (!controller)
        co_return;
    co_await controller->confirmAnswer(id);
    if (!slot || !controller || slot->question() != question)
        co_return;
    const auto state = controller->getAnswerState(id);
    if (!state.isConfirmed || !state.result || !state.result->success)
        co_return;
    const std::optional<Json> streak = state.result->streak;
    const bool correct = state.result->isCorrect;
    const QPointer<QWidget> context(slot.data());
    co_await QuestionCompletionService::handleAnswerCompleted(context, streak, steps);
    if (session)
        session->record(BankSessionEntry{correct});
}

} // namespace kelvra
