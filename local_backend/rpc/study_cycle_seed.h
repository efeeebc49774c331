#pragma once
// The demo cycle the first test account of the Google consent page starts with, and the
// test controls that build whole cycles (study_cycle_seed.cpp).

#include "local_backend/server/database.h"

#include <QDateTime>
#include <QString>

namespace kelvra::backend {
class ApiCatalogue;
}

namespace kelvra::backend::cycle {

// Builds the demo cycle when the account was made as a demo account and has not had it yet.
void consumePendingDemo(Database &db, const QString &uid, const QDateTime &now);
// The seed step that marks the demo accounts at sign-up.
void declareDemoSeed(ApiCatalogue &catalogue);

} // namespace kelvra::backend::cycle
