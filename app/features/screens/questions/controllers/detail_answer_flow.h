#pragma once
// What both single-question screens hold, whatever the question's kind: the loading and
// not-found flags, the submission flags and the time counted from the screen's creation
// (loading included). A submission that was not accepted is no verdict: the choice stays,
// the clock goes on from where it stopped and failed() carries the message for the
// screen's error toast; an accepted one emits accepted() once, with the reply's streak
// block for the answer-completed hook.

#include "features/screens/questions/controllers/answer_attempt.h"
#include "features/screens/questions/controllers/view_stopwatch.h"
#include "platform/json/json.h"

#include <QObject>
#include <memory>
#include <optional>

namespace kelvra {

class DetailAnswerFlow : public QObject {
    Q_OBJECT
public:
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool isNotFound() const { return m_notFound; }
    [[nodiscard]] bool isConfirmed() const { return m_confirmed; }
    [[nodiscard]] bool isSubmitting() const { return m_submitting; }
    [[nodiscard]] const ViewStopwatch &stopwatch() const { return m_stopwatch; }

Q_SIGNALS:
    void changed();
    void accepted(const std::optional<Json> &streak);
    void failed(const QString &message);

protected:
    using QObject::QObject;

    // The load's end: found or not, loading is over.
    void finishLoad(bool found);
    // A submission's start when one may start (a choice, none confirmed or in flight):
    // the clock stops and its whole seconds are what the answer took.
    [[nodiscard]] std::optional<int> beginSubmission(bool hasChoice);
    // A submission that asked nothing (no repository to ask): back to the choice.
    void abandonSubmission();
    // The reply: false when it is not a verdict (the clock goes on, failed() tells why);
    // true when accepted, after which the caller keeps the result and calls accept().
    [[nodiscard]] bool settleSubmission(bool success, const std::optional<QString> &message);
    void accept(const std::optional<Json> &streak);
    // The attempt id of a submission of choice: the same for every retry of one choice.
    [[nodiscard]] QString attemptIdFor(const QString &choice);

    // The repository made on first use, over the application's backend client; none when
    // it cannot be made (nothing to ask: the question is not found).
    template<typename Repository>
    static std::shared_ptr<Repository> repositoryOnce(std::shared_ptr<Repository> &slot)
    {
        if (!slot) {
            try {
                slot = std::make_shared<Repository>();
            } catch (...) {
                return nullptr;
            }
        }
        return slot;
    }

    ViewStopwatch m_stopwatch;  // from the creation of the screen
    bool m_loading = true;
    bool m_notFound = false;
    bool m_confirmed = false;
    bool m_submitting = false;
    AnswerAttempt m_attempt;
};

} // namespace kelvra
