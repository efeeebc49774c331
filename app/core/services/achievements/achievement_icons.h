#pragma once
// The backend names an achievement's icon by a text key; this table maps the 48 names to
// Font Awesome glyphs (several names share one). The reverse map, used to write a record
// back, keeps the last name of each glyph.

#include "platform/ui/icon_glyph.h"

#include <QString>

namespace kelvra {

// The trophy: the glyph of unknown names and the name of unknown glyphs.
inline constexpr ui::IconRef kDefaultAchievementIcon{0xF091, ui::IconFace::faSolid};

// Exact, case-sensitive; the trophy for a name not in the table.
[[nodiscard]] ui::IconRef achievementIconFor(const QString &name);
// The last name of the table with that glyph; "emoji_events" for a glyph without one.
[[nodiscard]] QString achievementIconName(ui::IconRef glyph);

} // namespace kelvra
