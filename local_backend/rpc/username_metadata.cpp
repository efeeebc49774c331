/*
 * Copies usernames from profiles into the user_metadata JSON of auth_users, for one account at a
 * time or for existing accounts in a seed.
 */
#include "local_backend/rpc/username_metadata.h"

#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/database.h"

namespace kelvra::backend {

void syncUsernameMetadata(Database &db, const QString &uid, const QString &username)
{
    // json_set fails on malformed JSON, so null or unreadable metadata starts from an empty
    // object; valid metadata keeps its other members.
    db.exec(QStringLiteral("UPDATE auth_users SET user_metadata = json_set(CASE WHEN json_valid(user_metadata) "
                           "THEN user_metadata ELSE '{}' END, '$.username', ?) WHERE id = ?"),
            {username, uid});
}

void registerUsernameMetadataBackfill(ApiCatalogue &catalogue)
{
    catalogue.addSeed({QStringLiteral("username_metadata_backfill"), 1, [](Database &db, const QDateTime &) {
        // Without the EXISTS test, accounts lacking a profile or a username would get a null or
        // empty name.
        db.exec(QStringLiteral("UPDATE auth_users SET user_metadata = json_set(CASE WHEN json_valid(user_metadata) "
                               "THEN user_metadata ELSE '{}' END, '$.username', "
                               "(SELECT p.username FROM user_profiles p WHERE p.user_id = auth_users.id)) "
                               "WHERE EXISTS(SELECT 1 FROM user_profiles p WHERE p.user_id = auth_users.id AND p.username <> '')"));
    }});
}

} // namespace kelvra::backend
