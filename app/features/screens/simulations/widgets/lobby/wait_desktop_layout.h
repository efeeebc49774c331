#pragma once
// The lobby from 1024 px. A solo room: one centred column, at most 560 wide, with the
// status header and the facts card. A group room: a scrolling left column (room banner,
// facts card, code panel and, for a member, the waiting notice), a divider and the
// 320-wide members sidebar. The group layout has no status header. Parts whose values
// did not change are kept across updates.
//
//   ┌──────────────────────────────────────┬─┬──────────────┐
//   │ • Sala de Espera [HOST]              │ │ Participantes│
//   │ Título                               │ │ tiles…       │
//   │ ▓▓▓░░░░░  3 / 8                      │ │              │
//   │ [facts card]                         │ │              │
//   │ [code panel]                         │ │              │
//   │ [waiting notice, members only]       │ │              │
//   └──────────────────────────────────────┴─┴──────────────┘

#include "features/screens/simulations/models/room_member.h"
#include "features/screens/simulations/models/simulation_room.h"
#include "features/screens/simulations/widgets/lobby/lobby_code_display.h"
#include "features/screens/simulations/widgets/lobby/lobby_status_header.h"
#include "features/screens/simulations/widgets/lobby/wait_config_info_card.h"
#include "features/screens/simulations/widgets/lobby/wait_desktop_members_sidebar.h"
#include "features/screens/simulations/widgets/lobby/wait_desktop_room_banner.h"
#include "features/screens/simulations/widgets/lobby/waiting_for_host_banner.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace kelvra {

struct LobbyPanelActions {
    std::function<void(const QString &userId)> onKick{};
    std::function<void()> onNewCode{};
    std::function<void()> onCopyLink{};
    std::function<void()> onShowQr{};
    std::function<void()> onShare{};
    std::function<void()> onInviteFollowed{};
    std::function<void(const QString &username)> onOpenProfile{};
};

struct WaitDesktopValues {
    SimulationRoom room{};
    QList<RoomMember> members{};
    QString viewerId{};
    bool isHost = false;
    bool kicking = false;
    bool regenerating = false;
    std::optional<QString> olympiadName{};
};

class WaitDesktopLayout : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSoloMaxWidth = 560;

    explicit WaitDesktopLayout(LobbyPanelActions actions, QWidget *parent = nullptr);
    ~WaitDesktopLayout() override;

    void setValues(const WaitDesktopValues &values);

    [[nodiscard]] LobbyStatusHeader *statusHeader() const { return m_header; }
    [[nodiscard]] WaitDesktopRoomBanner *banner() const { return m_banner; }
    [[nodiscard]] WaitConfigInfoCard *infoCard() const { return m_info; }
    [[nodiscard]] LobbyCodeDisplay *codeDisplay() const { return m_code; }
    [[nodiscard]] WaitDesktopMembersSidebar *sidebar() const { return m_sidebar; }
    [[nodiscard]] WaitingForHostBanner *waitingBanner() const { return m_waiting; }

private:
    void build(bool solo);

    LobbyPanelActions m_actions;
    std::optional<bool> m_solo;
    std::optional<WaitDesktopValues> m_last;
    QVBoxLayout *m_leftColumn = nullptr;
    QPointer<LobbyStatusHeader> m_header;
    QPointer<WaitDesktopRoomBanner> m_banner;
    QPointer<WaitConfigInfoCard> m_info;
    QPointer<LobbyCodeDisplay> m_code;
    QPointer<WaitDesktopMembersSidebar> m_sidebar;
    QPointer<WaitingForHostBanner> m_waiting;
};

} // namespace kelvra
