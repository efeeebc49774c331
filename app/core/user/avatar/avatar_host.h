#pragma once
// Where avatar images come from: the build's avatar host (KELVRA_AVATAR_HOST), else the
// local backend (embedded, or the configured backend when it is on loopback). Every
// request carries the student's session, so only HTTPS is accepted, plain HTTP only on
// the loopback interface.

#include <QUrl>

namespace kelvra::avatar {

// The scheme and host (with port) of the avatar image service; empty when none is
// usable (the build's value is not acceptable, or there is no backend to fall back on).
[[nodiscard]] QUrl avatarServiceBase();
// Whether a base address may receive the session: https, or http on 127.0.0.1, ::1 or
// localhost.
[[nodiscard]] bool isAcceptableAvatarHost(const QUrl &base);

} // namespace kelvra::avatar
