#pragma once
// A student's answer to one exam question: the chosen alternative, the struck ones, the
// review flag, the seconds spent, and the sequence number of its last local change
// (0 for a state never changed here).

#include "core/models/ordered_set.h"
#include "features/screens/simulations/models/simulation_hash.h"
#include "platform/json/json.h"

#include <QHash>
#include <QString>
#include <optional>

namespace kelvra {

struct ExamAnswerState {
    std::optional<QString> choice;
    OrderedSet<QString> eliminated;
    bool flagged = false;
    qint64 seq = 0;
    qint64 seconds = 0;

    // Omitted values keep the current ones; clearChoice drops the choice whatever
    // choice says.
    struct Changes {
        std::optional<QString> choice{};
        bool clearChoice = false;
        std::optional<OrderedSet<QString>> eliminated{};
        std::optional<bool> flagged{};
        std::optional<qint64> seconds{};
        std::optional<qint64> seq{};
    };

    // The one empty state: no choice, nothing struck, not flagged, seq and seconds 0.
    [[nodiscard]] static const ExamAnswerState &empty();

    [[nodiscard]] ExamAnswerState copyWith(const Changes &changes) const;
    // Whether the student's answer is the same: choice, flag, struck set and seconds.
    [[nodiscard]] bool sameAnswer(const ExamAnswerState &other) const;

    // The compact stored form {"c", "e", "f", "s", "t"}.
    [[nodiscard]] Json toJson() const;
    // Both readers take any JSON number (truncated) and ids in their text form; only the
    // JSON value true flags. Throws SimulationParseError for a value of the wrong kind.
    [[nodiscard]] static ExamAnswerState fromJson(const Json &json);
    // One element of the server's my_answers list.
    [[nodiscard]] static ExamAnswerState fromServer(const Json &json);

    // The struck set compares as a set: the order of striking takes no part.
    friend bool operator==(const ExamAnswerState &a, const ExamAnswerState &b);
};

[[nodiscard]] inline size_t qHash(const ExamAnswerState &s, size_t seed = 0)
{
    return qHashMulti(seed, sim_hash::optional(s.choice), s.flagged, s.seq, s.seconds,
                      sim_hash::unordered(s.eliminated));
}

} // namespace kelvra
