#pragma once
// The lenient readers of the focus answers (the cockpit and the dashboards). The backend
// sends these blocks loosely typed, so each reader turns whatever it gets into a usable
// value with a fixed default and never throws: a missing key, a null, a number sent as
// text or a wrong type must never break a screen.

#include "platform/json/json.h"

#include <QDate>
#include <QDateTime>
#include <optional>
#include <string_view>
#include <vector>

namespace kelvra {

// A number's integer part (reals truncate toward zero); any other value is read as the
// text of an integer; 0 when that fails (null, true, "4.2").
[[nodiscard]] int focusInt(const Json &value);
// The calendar date of a non-empty ISO-8601 date or date-time text; a zoned text names its
// Brasília study day (StudyDay::dayOf). None for anything else.
[[nodiscard]] std::optional<QDate> focusDate(const Json &value);
// The local instant of a non-empty ISO-8601 date-time text; none otherwise.
[[nodiscard]] std::optional<QDateTime> focusInstant(const Json &value);
// The value itself when it is an object, else an empty object.
[[nodiscard]] Json focusMap(const Json &value);
// The objects of a list, in order (other elements skipped); empty for a non-list.
[[nodiscard]] std::vector<Json> focusList(const Json &value);
// The member of an object, or null: the readers above take it as it comes.
[[nodiscard]] const Json &focusAt(const Json &object, std::string_view key);
// True only for the JSON value true.
[[nodiscard]] bool focusTrue(const Json &value);
// None when the key is absent or null, else focusInt of it.
[[nodiscard]] std::optional<int> focusOptInt(const Json &object, std::string_view key);

// The largest of the total-focus milestones (50, 100, 250, 500, 1000, 2000 hours) that
// seconds have reached; 0 below 50 hours.
[[nodiscard]] int focusMilestoneReached(qint64 seconds);

} // namespace kelvra
