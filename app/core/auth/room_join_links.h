#pragma once
// Room invitations that reach the running application as app links,
// "com.kelvra.prod://simulations/join/<code>" (the invitation's web page hands them
// over): the location of the join screen for a code of six letters or digits; anything
// else is not an invitation. A link that comes while the session is still starting
// waits on the guard as the pending location (the router opens it after the start and,
// for a visitor, after sign-in); later ones open the join screen on top of the page.

#include <QString>
#include <QUrl>
#include <optional>

namespace kelvra {

class RoomJoinLinks {
public:
    [[nodiscard]] static std::optional<QString> locationOf(const QUrl &url);
    // Opens (or keeps for later) the join screen of the location.
    static void open(const QString &location);
};

} // namespace kelvra
