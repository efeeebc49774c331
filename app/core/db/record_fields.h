#pragma once
// Field readers shared by the application's record adapters: 32-bit integers and
// ISO-8601 times.

#include "core/utils/iso_date_time.h"
#include "platform/storage/box_fields.h"

#include <QDateTime>
#include <optional>

namespace kelvra {

// BoxTypeError when missing, not an integer or outside the 32-bit range.
[[nodiscard]] int requireInt32(const BoxFields &fields, quint8 index);
[[nodiscard]] std::optional<int> optionalInt32(const BoxFields &fields, quint8 index);

// A required ISO-8601 time: BoxTypeError when missing, not a text or not parseable.
// A text without a zone suffix is local time; fractions below the millisecond round.
[[nodiscard]] QDateTime requireIsoTime(const BoxFields &fields, quint8 index);

} // namespace kelvra
