#pragma once
// One row of a followers or following list. Strict: a text or bool of another type, or a
// "level" that is not a whole JSON number (3.0 included), fails the read.

#include "core/user/models/name_style_config.h"
#include "platform/json/json.h"

#include <QString>

namespace kelvra {

struct FollowUserModel {
    QString userId;
    QString name;
    QString username;
    qint64 level = 1;
    bool isFollowing = false; // the signed-in student follows this one
    NameStyleConfig nameStyle;

    // Raises ProfileParseError.
    [[nodiscard]] static FollowUserModel fromJson(const Json &item);
    [[nodiscard]] FollowUserModel copyWith(bool following) const;

    friend bool operator==(const FollowUserModel &, const FollowUserModel &) = default;
};

} // namespace kelvra
