#pragma once
// The daily study time the student declared in the onboarding ("daily_time" of the
// profile), as the window editor starts from it: the answer of the profile held in
// memory, else one read of the profile (memory, stored copy or a fetch). A test may put
// its own source in place (an empty source restores the profile service), to answer
// late or not at all.

#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>

namespace kelvra {

// «15-30» → 30, «30-60» → 60, «60+» → 90, «2+» → 180; anything else, or none, → none.
[[nodiscard]] std::optional<int> cycleDeclaredDailyMinutes(const std::optional<QString> &dailyTime);

struct CycleDeclaredTimeSource {
    std::function<std::optional<QString>()> held;
    std::function<QCoro::Task<std::optional<QString>>()> fetch;
};
void setCycleDeclaredTimeSource(CycleDeclaredTimeSource source);

// The answer of the profile in memory, without waiting; none when none is held.
[[nodiscard]] std::optional<QString> cycleHeldDailyTime();
// The profile's answer after one read; none signed out, without an answer or on failure.
QCoro::Task<std::optional<QString>> cycleFetchDailyTime();

} // namespace kelvra
