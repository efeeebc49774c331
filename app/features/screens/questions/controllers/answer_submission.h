#pragma once
// The steps a bank controller takes around sending one answer to its repository, the same
// for olympiad and ENEM questions: the state marked as sending with its stopwatch stopped,
// then the reply applied — a verdict confirms the answer and sets off its feedback; anything
// else puts the selection back with the time running on.

#include "features/screens/questions/controllers/answer_feedback.h"
#include "core/models/answer_state_store.h"
#include "features/screens/questions/controllers/bank_parts.h"
#include "features/screens/questions/controllers/bank_timers.h"

#include <QHash>
#include <optional>

namespace kelvra {

// The reason a rejected submission gives the student: the reply's own, or the default.
template<typename Result>
QString answerFailureMessage(const Result &result)
{
    return result.message && !result.message->trimmed().isEmpty() ? *result.message : answerNotSentMessage();
}

// A reply that arrives after the list was reloaded changes no state, yet XP it earned
// still shows on the profile.
template<typename Result>
void settleStaleAnswer(const Result &result, AnswerFeedback &feedback)
{
    if (result.success && result.xpEarned > 0)
        feedback.refreshProfile();
}

template<typename Key, typename State>
class AnswerSubmission {
public:
    AnswerSubmission(AnswerStateStore<Key, State> &answers, QHash<Key, BankStopwatch> &stopwatches)
        : m_answers(answers), m_stopwatches(stopwatches)
    {
    }

    struct Sending {
        QString choice;
        int seconds = 0;
        QString attemptId;
    };
    // The selected choice of id marked as sending (see begin), with the seconds given or
    // else those of its stopwatch; none when nothing is selected, or the answer is
    // confirmed or already on its way (a submission is not sent twice).
    [[nodiscard]] std::optional<Sending> start(const Key &id, std::optional<QString> State::*selected,
                                               std::optional<int> timeSpentSeconds)
    {
        const State state = m_answers.read(id);
        if (!(state.*selected) || state.isConfirmed || state.isLoading)
            return std::nullopt;
        int seconds = 0;
        if (timeSpentSeconds)
            seconds = *timeSpentSeconds;
        else if (const auto it = m_stopwatches.constFind(id); it != m_stopwatches.constEnd())
            seconds = it->elapsedSeconds();
        const QString choice = *(state.*selected);
        const QString attemptId = begin(id, state, choice, seconds);
        return Sending{choice, seconds, attemptId};
    }

    enum class Reply { stale, refused, accepted };
    // The repository's reply applied: stale when the list was reloaded meanwhile (its
    // states are new, this answer's is gone; XP it earned still shows), else as settle.
    template<typename Result>
    [[nodiscard]] Reply reply(const Key &id, const Result &result, int seconds, AnswerFeedback &feedback, bool stale)
    {
        if (stale) {
            settleStaleAnswer(result, feedback);
            return Reply::stale;
        }
        return settle(id, result, seconds, feedback) ? Reply::accepted : Reply::refused;
    }

    // Marks the answer of choice as sending with the seconds it took, which stop counting;
    // the attempt id to send (the one of the last submission when the choice is the same).
    [[nodiscard]] QString begin(const Key &id, const State &state, const QString &choice, int seconds)
    {
        if (auto it = m_stopwatches.find(id); it != m_stopwatches.end())
            it->stop();
        State sending = state.copyWith({.isLoading = true, .timeSpentSeconds = seconds});
        sending.attempt = state.attempt.forChoice(choice);
        m_answers.write(id, sending);
        return sending.attempt.id;
    }

    // Applies the repository's reply. False when it is not a verdict: the selection is back,
    // the time runs on and the attempt counts nothing (the server recorded none).
    template<typename Result>
    bool settle(const Key &id, const Result &result, int seconds, AnswerFeedback &feedback)
    {
        const State current = m_answers.read(id);
        if (!result.success) {
            State back = current;
            back.isLoading = false;
            back.isConfirmed = false;
            m_answers.write(id, back);
            if (auto it = m_stopwatches.find(id); it != m_stopwatches.end())
                it->resume();
            return false;
        }
        m_answers.write(id, current.copyWith({.isConfirmed = true, .isLoading = false, .result = result, .timeSpentSeconds = seconds}));
        feedback.playSound(result.isCorrect ? QStringLiteral("success") : QStringLiteral("error"));
        feedback.haptic(result.isCorrect ? AnswerHaptic::mediumImpact : AnswerHaptic::vibrate);
        if (result.xpEarned > 0)
            feedback.refreshProfile();
        return true;
    }

private:
    AnswerStateStore<Key, State> &m_answers;
    QHash<Key, BankStopwatch> &m_stopwatches;
};

} // namespace kelvra
