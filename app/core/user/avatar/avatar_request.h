#pragma once
// The avatar configuration format and its one canonical request. A configuration is
// {"style", "seed", "backgroundColor", "radius", "options"}; {} (or any object without
// "style") means no avatar chosen, drawn in the default style seeded by the user id.
// Equal portraits give the same request text, which is the key of every avatar cache.

#include "platform/json/json.h"

#include <QString>
#include <QUrl>

namespace kelvra::avatar {

// The configuration the editor starts from for a user without one. Its key order is part
// of the format: the editor compares configurations by their printed form.
[[nodiscard]] Json defaultAvatarConfig(const QString &seed);

// The request for a configuration (null or {} for none) of the user with userId, on the
// avatar service at base (scheme and host). A seed that is not plainly safe, or that is
// shaped like a user id, is sent in an opaque form, so no user id reaches the service.
[[nodiscard]] QUrl buildAvatarUri(const Json &config, const QString &userId, const QUrl &base);
// The same on the build's avatar service (avatarServiceBase).
[[nodiscard]] QUrl buildAvatarUri(const Json &config, const QString &userId);

// The seed as sent: unchanged when safe, else its opaque form ("kelvra" for none).
[[nodiscard]] QString normalisedSeed(const QString &seed);

} // namespace kelvra::avatar
