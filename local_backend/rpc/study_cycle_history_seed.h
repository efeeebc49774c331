#pragma once
// The demo cycle's past: twelve closed weekly rounds before the current week and a few
// days of this one, studied through the engine's own credit functions (timer and
// hand-registered time, done and skipped blocks, passes completed), so that the cycle
// dashboard of the demo account has something to show (study_cycle_history_seed.cpp).

#include "local_backend/server/database.h"

#include <QDateTime>
#include <QString>

namespace kelvra::backend::cycle {

inline constexpr int kDemoHistoryWeeks = 12;

void seedDemoHistory(Database &db, const QString &uid, const QDateTime &now);

} // namespace kelvra::backend::cycle
