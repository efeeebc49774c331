#pragma once
// One member's row in the lobby's lists: avatar with a presence dot, the name (with a
// "Você" badge on the viewer's own row), the "@username" line, a crown on the host's row
// and, for the host, the kick button. A row of another student with a username opens
// that student's profile on a tap (onOpenProfile); the kick button keeps its own taps.
// Only the hovered flags are the row's own; everything else is the values given.
//
//   ╭──────────────────────────────────────────────╮
//   │ (◉)•  Bia Souza [Você]               ♛  (⊗) │
//   │       @bia                                   │
//   ╰──────────────────────────────────────────────╯

#include "features/screens/simulations/models/room_member.h"
#include "features/screens/simulations/widgets/config/config_tappable.h"

#include <functional>

namespace kelvra {

class ConfigSpinner;
class UserAvatarWidget;

// The flags of one row, as both member lists compute them.
struct LobbyTileFlags {
    bool own = false;
    bool memberIsHost = false;
    bool kickBusy = false;
    bool kickable = false; // the row gets a kick action
    friend bool operator==(const LobbyTileFlags &, const LobbyTileFlags &) = default;
};
[[nodiscard]] LobbyTileFlags lobbyTileFlags(const RoomMember &member, const QString &hostId, const QString &viewerId,
                                            bool viewerIsHost, bool kicking);

// The small round kick button: grey, red while hovered, a red spinner while busy.
class LobbyKickButton : public ConfigTappable {
    Q_OBJECT
public:
    explicit LobbyKickButton(QWidget *parent = nullptr);
    void setBusy(bool busy);
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_busy = false;
    ConfigSpinner *m_spinner = nullptr;
};

class LobbyMemberTile : public ConfigTappable {
    Q_OBJECT
public:
    static constexpr int kAvatar = 38;

    LobbyMemberTile(RoomMember member, LobbyTileFlags flags, std::function<void()> onKick,
                    QWidget *parent = nullptr);

    // The profile push; the list or sidebar sets it (a tile cannot reach the router's
    // owner itself without the screen).
    std::function<void(const QString &username)> onOpenProfile;

    [[nodiscard]] const RoomMember &member() const { return m_member; }
    [[nodiscard]] const LobbyTileFlags &flags() const { return m_flags; }
    [[nodiscard]] LobbyKickButton *kickButton() const { return m_kick; }
    // Whether a tap opens the profile (another student with a username).
    [[nodiscard]] bool opensProfile() const;
    [[nodiscard]] QString usernameLine() const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    RoomMember m_member;
    LobbyTileFlags m_flags;
    LobbyKickButton *m_kick = nullptr;
};

} // namespace kelvra
