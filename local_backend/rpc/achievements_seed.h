#pragma once
// The achievement catalogue the local backend starts with: about sixty Portuguese
// emblems over every category and all five tiers. Codes are the rows' ids and never
// change; raising the seed's version rewrites the rows of the same codes.

namespace kelvra::backend {

class Database;

inline constexpr int kAchievementSeedVersion = 2;

void seedAchievementCatalogue(Database &db);

} // namespace kelvra::backend
