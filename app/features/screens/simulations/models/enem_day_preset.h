#pragma once
// Which ENEM day an area selection matches: every area, the first day's two areas, the
// second day's two, or neither.

#include <QString>

namespace kelvra {

enum class EnemDayPreset { all, day1, day2, none };

struct EnemDayPresetExt {
    [[nodiscard]] static QString name(EnemDayPreset preset);
    [[nodiscard]] static QString debugText(EnemDayPreset preset) { return QStringLiteral("EnemDayPreset.") + name(preset); }
};

} // namespace kelvra
