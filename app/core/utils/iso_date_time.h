#pragma once
// The two ISO-8601 forms of the focus timer's times, and their reader.
//
//   local  "2026-03-01T08:00:00.250"   the local wall-clock value, no zone suffix: saved
//                                      sessions, the running-timer snapshot, upload marks
//   UTC    "2026-03-01T11:00:00.250Z"  what the backend receives
//
// Both carry milliseconds; QDateTime holds nothing finer, so the microsecond digits that
// other writers add only when they are non-zero never appear here. A text read back
// without a zone suffix is local time.

#include <QDateTime>
#include <QString>

namespace kelvra {

[[nodiscard]] QString isoLocalText(const QDateTime &time);
[[nodiscard]] QString isoUtcText(const QDateTime &time);

// The instant of an ISO-8601 text as a local time: a zoned text ("Z", "+03:00") is
// converted, a text without zone is taken as local; fractions below the millisecond
// round. An invalid QDateTime when the text does not parse.
[[nodiscard]] QDateTime parseIsoLocal(const QString &text);
// The standard ISO-8601 reading without any conversion (a zoned text keeps its zone), with
// a fast path for the local form this code writes: a box of 1000 sessions reads 2000 times.
[[nodiscard]] QDateTime parseIsoText(const QString &text);

} // namespace kelvra
