/*
 * Builds one list row from a JSON object through the profile_json readers, and makes copies that
 * differ only in the follow flag.
 */
#include "features/user/profile/models/follow_user_model.h"

#include "features/user/profile/models/profile_json.h"

namespace kelvra {

FollowUserModel FollowUserModel::fromJson(const Json &item)
{
    using namespace profile_json;
    if (!item.is_object())
        throw ProfileParseError("a follow row is not an object");
    FollowUserModel m;
    m.userId = textOr(item, "user_id", {});
    m.name = textOr(item, "name", {});
    m.username = textOr(item, "username", {});
    // Without a level member the struct's default of 1 stands.
    if (const Json *level = member(item, "level")) {
        if (!level->is_number_integer())
            fail("level");
        m.level = truncated(*level);
    }
    m.isFollowing = flagOr(item, "is_following", false);
    (void)text(item, "name_style");
    (void)text(item, "name_speed");
    // The name style is read from the row itself, not from a nested object.
    m.nameStyle = NameStyleConfig::fromJson(item);
    return m;
}

FollowUserModel FollowUserModel::copyWith(bool following) const
{
    FollowUserModel copy = *this;
    copy.isFollowing = following;
    return copy;
}

} // namespace kelvra
