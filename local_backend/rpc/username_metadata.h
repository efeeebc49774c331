#pragma once
// The sign-in record's "username" member kept in step with the profile's username: set by
// the onboarding's save and by every username change, and filled once for older accounts.

#include <QString>

namespace kelvra::backend {

class ApiCatalogue;
class Database;

void syncUsernameMetadata(Database &db, const QString &uid, const QString &username);
// A seed step that copies every profile's username into its sign-in record.
void registerUsernameMetadataBackfill(ApiCatalogue &catalogue);

} // namespace kelvra::backend
