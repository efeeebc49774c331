#pragma once
// The dashboard records read through the study cycle's own vocabulary: a block intent
// from its wire name, and the colours of groups and pace rows from their "#RRGGBB" texts.

#include "core/db/study_cycle_dashboard.h"
#include "core/models/study_block.h"

#include <QColor>

namespace kelvra {

// The intent whose wire name the row carries; teoria for an unknown or empty name.
[[nodiscard]] BlockIntent dashIntentOf(const DashIntent &intent);
// The colour of the text; the default purple for anything but six hex digits.
[[nodiscard]] QColor dashGroupColor(const DashGroup &group);
[[nodiscard]] QColor dashPaceColor(const DashPace &pace);

} // namespace kelvra
