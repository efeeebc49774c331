#pragma once
// What a bank controller runs on besides its repository: the time source of its
// debounces and stopwatches, and the feedback a confirmed answer sets off. Null means the
// application's own.

#include "features/screens/questions/controllers/answer_feedback.h"
#include "features/screens/questions/controllers/bank_timers.h"

#include <QList>
#include <QSet>

namespace kelvra {

struct BankControllerParts {
    BankTimers *timers = nullptr;
    AnswerFeedback *feedback = nullptr;

    [[nodiscard]] BankTimers &timersOrSystem() const { return timers ? *timers : BankTimers::system(); }
    [[nodiscard]] AnswerFeedback &feedbackOrApplication() const { return feedback ? *feedback : AnswerFeedback::application(); }
};

// The rows of a page appended after the loaded ones, each id once, first occurrence kept.
template<typename T, typename IdOf>
QList<T> appendUnseen(QList<T> loaded, const QList<T> &page, IdOf idOf)
{
    QSet<decltype(idOf(page.value(0)))> seen;
    for (const T &row : loaded)
        seen.insert(idOf(row));
    for (const T &row : page) {
        if (!seen.contains(idOf(row))) {
            seen.insert(idOf(row));
            loaded.append(row);
        }
    }
    return loaded;
}

// The message a controller reports when a submission was not accepted and the reply
// named no reason.
inline QString answerNotSentMessage()
{
    return QStringLiteral("Não foi possível enviar sua resposta. Tente de novo.");
}

} // namespace kelvra
