#pragma once
// The student's mock exams of the current week as the practice page counts them: rooms the
// student hosted and rooms the student joined since Monday 00:00 in Brasília, two counted
// reads over the room tables the student may read. Joining one's own room is not counted
// as joining.

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <optional>

namespace kelvra {

struct WeekSimulationUsage {
    int roomsCreated = 0;
    int roomsJoined = 0;
    QDate weekStart; // the Monday the counts start at
    friend bool operator==(const WeekSimulationUsage &, const WeekSimulationUsage &) = default;
};

class WeekSimulationUsageReader {
public:
    // Monday 00:00 in Brasília of the study week holding `now`, as an instant.
    [[nodiscard]] static QDateTime weekStartInstant(const QDateTime &now);
    // None signed out or when a read fails.
    [[nodiscard]] static QCoro::Task<std::optional<WeekSimulationUsage>> fetch();
};

} // namespace kelvra
