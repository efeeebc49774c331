#pragma once
// The two number formats of the profile's sentences. The olympic-mark format groups
// thousands with "." (12345 → 12.345; anything below 1,000, negatives too, stays plain);
// the compact format of the XP boards writes 1.5K, 15K, 1.2M (one decimal, halves up).

#include <QString>

namespace kelvra {

[[nodiscard]] QString olympicMarkNumber(qint64 value);
[[nodiscard]] QString compactXp(qint64 value);

} // namespace kelvra
