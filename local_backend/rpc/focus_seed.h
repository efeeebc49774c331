#pragma once
// The seeded students of the focus race: a few Portuguese-named students whose study
// sessions are topped up for the current and the previous week whenever a focus
// procedure runs, so that a new account's race has rivals in any week.

#include "local_backend/server/database.h"

#include <QDateTime>

namespace kelvra::backend {

class ApiCatalogue;

namespace focus {

// Adds the seeded students' sessions of this and last week that have ended by now (once
// per hour at most).
void topUpSeedWeek(Database &db, const QDateTime &now);

// The seed step (profiles) and the test control "focus_seed" {"remove": true} that takes
// the seeded students out of the data file.
void registerFocusSeed(ApiCatalogue &catalogue);

} // namespace focus
} // namespace kelvra::backend
