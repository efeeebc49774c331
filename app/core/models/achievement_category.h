#pragma once
// The twelve categories an achievement belongs to, in the order the category strip
// shows them. A category's key is its wire value; `all` doubles as the strip's
// every-category choice.

#include "platform/ui/icon_glyph.h"

#include <QColor>
#include <QString>
#include <array>

namespace kelvra {

enum class AchievementCategory { all, focus, rest, pomodoro, tag, streak, level, questions, precision, simulation, ranking, cycle };

struct AchievementCategoryInfo {
    const char *key;
    const char *label; // UTF-8
    ui::IconRef icon;
    QRgb color;
};

[[nodiscard]] const AchievementCategoryInfo &categoryInfo(AchievementCategory category);
[[nodiscard]] QString categoryKey(AchievementCategory category);
[[nodiscard]] QString categoryLabel(AchievementCategory category);
// The first category whose key is exactly key; `focus` when none is.
[[nodiscard]] AchievementCategory categoryFromKey(const QString &key);
[[nodiscard]] const std::array<AchievementCategory, 12> &allCategories();

} // namespace kelvra
