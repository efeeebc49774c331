#pragma once
// A student's answers of one running exam, keyed by question order. Every local change
// takes the next sequence number; the book remembers the highest number the server has
// confirmed per question, so it knows what is still to send. Sequence numbers and
// confirmed numbers only ever grow.

#include "features/screens/simulations/models/exam_answer_change.h"
#include "features/screens/simulations/models/exam_answer_state.h"
#include "platform/json/json.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <optional>
#include <utility>

namespace kelvra {

class ExamAnswerBook {
public:
    using Entry = std::pair<qint64, ExamAnswerState>;

    // The maps are copied; the book goes on after every number it holds (an empty book
    // starts at 1), or at nextSeq when that is further on.
    explicit ExamAnswerBook(const QList<Entry> &states = {}, const QHash<qint64, qint64> &ackedSeq = {},
                            std::optional<qint64> nextSeq = std::nullopt);

    // The state of that question, or the empty state.
    [[nodiscard]] ExamAnswerState stateOf(qint64 order) const;
    // Records the student's new answer and returns what the book now holds. An answer
    // equal to the current one (its seq aside) changes nothing.
    ExamAnswerState apply(qint64 order, const ExamAnswerState &state);
    // Time only grows; a question without a state gets one once time is spent on it.
    void setSeconds(qint64 order, qint64 seconds);
    // Questions whose latest change the server has not confirmed.
    [[nodiscard]] QSet<qint64> pending() const;
    // The change items to send, by ascending order: every pending question, and those
    // whose time grew by 5 s (1 s with includeAllTime) past what the server last took;
    // the latter get a fresh sequence number, so they stay pending until confirmed.
    // lastSentSeconds belongs to the caller.
    [[nodiscard]] QList<ExamAnswerChange> buildBatch(const QHash<qint64, qint64> &lastSentSeconds,
                                                     bool includeAllTime = false);
    // The server took the batch: its sequence numbers are confirmed.
    void acknowledge(const QList<ExamAnswerChange> &batch);
    // Folds in the server's copy: the newer sequence number wins the answer, time takes
    // the larger value, and the confirmed numbers rise to the server's.
    void mergeServer(const QMap<qint64, ExamAnswerState> &serverStates);

    [[nodiscard]] int answeredCount() const;
    [[nodiscard]] int flaggedCount() const;
    // The largest of 0, every state's seq and every confirmed number.
    [[nodiscard]] qint64 maxSeq() const;
    [[nodiscard]] qint64 nextSeq() const { return m_nextSeq; }
    // In the order the questions were first recorded.
    [[nodiscard]] const QList<Entry> &states() const { return m_states; }
    [[nodiscard]] qint64 ackedSeq(qint64 order) const { return m_acked.value(order, 0); }
    [[nodiscard]] const QHash<qint64, qint64> &acked() const { return m_acked; }

    // {"states": {"<order>": compact state}, "acked": {"<order>": seq}, "next": n}.
    [[nodiscard]] Json toJson() const;
    // Keys that are no decimal order are skipped. Throws SimulationParseError for a
    // value of the wrong kind.
    [[nodiscard]] static ExamAnswerBook fromJson(const Json &json);

private:
    void put(qint64 order, const ExamAnswerState &state);
    void raiseAcked(qint64 order, qint64 seq);

    QList<Entry> m_states;
    QHash<qint64, qsizetype> m_index;
    QHash<qint64, qint64> m_acked;
    qint64 m_nextSeq = 1;
};

} // namespace kelvra
