#pragma once
// The lobby of one room ("/simulations/room/<id>"): everybody who belongs to the room
// waits here until the host's start countdown ends. The screen owns one
// SimulationRoomController for as long as it is open and keeps nothing else of the room
// but the last one it drew (so a later failed read does not blank the lobby). It draws
// what the controller holds: a progress ring while loading, the error view when the
// first read fails, else the column layout below 1024 px or WaitDesktopLayout from
// 1024 px, the start bar under either (left out while the room counts down) and the
// countdown overlay over everything while the room is starting, repainted alone on
// each new second.
//
// Each controller notification is answered after the current frame and only while the
// screen is open: a removed student is told and sent to "/simulations", a member sees
// the host's closing, a failed action's message is shown once; then a redraw. The end of
// the countdown (from the controller's ticker, a room read already started, or the
// overlay) opens the exam once. Navigation replaces the lobby. The actions behind the
// controls and their dialogs live in simulation_wait_actions.cpp.

#include "core/widgets/custom_app_bar.h"
#include "core/widgets/fullscreen_countdown_overlay.h"
#include "features/screens/simulations/controllers/simulation_room_controller.h"
#include "features/screens/simulations/widgets/lobby/lobby_connection_note.h"
#include "features/screens/simulations/widgets/lobby/lobby_host_controls.h"
#include "features/screens/simulations/widgets/lobby/lobby_members_list.h"
#include "features/screens/simulations/widgets/lobby/wait_desktop_layout.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace kelvra {


struct SimulationWaitScreenParts {
    // The controller's timers and figure warming; unset parts are the system's.
    SimulationRoomParts controller;
};

// One entry of the room options, in the order they are offered.
struct WaitRoomOption {
    char32_t glyph = 0;
    QString title;
    QString subtitle;
    bool red = false;
    bool busy = false;
};

class SimulationWaitScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideLayout = 1024;
    static constexpr char kLeaveSubtitle[] = "Sua vaga fica livre para outra pessoa.";

    explicit SimulationWaitScreen(QString roomId, SimulationWaitScreenParts parts = {}, QWidget *parent = nullptr);
    ~SimulationWaitScreen() override;

    [[nodiscard]] const QString &roomId() const { return m_roomId; }
    [[nodiscard]] SimulationRoomController *controller() const { return m_controller.get(); }
    [[nodiscard]] bool isOpen() const { return !m_closed; }

    // What is on screen, for tests.
    [[nodiscard]] CustomAppBar *appBar() const { return m_appBar; }
    [[nodiscard]] LobbyHostControls *hostControls() const { return m_controls; }
    // Shown while the room cannot be read (SimulationRoomController::connectionLost).
    [[nodiscard]] LobbyConnectionNote *connectionNote() const { return m_connectionNote; }
    [[nodiscard]] FullscreenCountdownOverlay *countdownOverlay() const { return m_countdown; }
    [[nodiscard]] WaitDesktopLayout *desktopLayout() const { return m_desktop; }
    [[nodiscard]] LobbyStatusHeader *statusHeader() const { return m_header; }
    [[nodiscard]] WaitConfigInfoCard *infoCard() const { return m_info; }
    [[nodiscard]] LobbyCodeDisplay *codeDisplay() const { return m_code; }
    [[nodiscard]] LobbyMembersList *membersList() const { return m_members; }
    [[nodiscard]] bool showsLoading() const { return m_shown == Body::loading; }
    [[nodiscard]] bool showsError() const { return m_shown == Body::error; }
    [[nodiscard]] const std::optional<SimulationRoom> &shownRoom() const { return m_room; }
    // The title bar's compact action buttons shown, by their tooltip, left to right.
    [[nodiscard]] QStringList compactActions() const;

    // The room options for the viewer, as the sheet and the dialog list them.
    [[nodiscard]] QList<WaitRoomOption> roomOptions() const;

    // Actions behind the controls.
    QCoro::Task<> handleStart();
    QCoro::Task<std::optional<bool>> confirmStartWithEmptySlots(qint64 emptySlots);
    QCoro::Task<> handleKick(QString userId);
    QCoro::Task<std::optional<bool>> showKickDialog(QString name);
    QCoro::Task<> showLeaveRoomDialog();
    QCoro::Task<> showCloseRoomDialog();
    QCoro::Task<> handleRegenerateCode();
    QCoro::Task<> handleExtend();
    QCoro::Task<> handleEdit();
    void handleCopyLink();
    [[nodiscard]] QString expiryHint() const;
    QCoro::Task<> showRoomOptionsSheet();
    QCoro::Task<> showRoomOptionsDialog();

    [[nodiscard]] static QString emptySlotsMessage(qint64 emptySlots);
    [[nodiscard]] static QString kickMessage(const QString &name);
    [[nodiscard]] static QString timeOfDay(const QDateTime &at);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    enum class Body { none, loading, error, column, desktop };

    void onControllerUpdate();
    void onCountdownEnd();
    void afterFrame(std::function<void()> reaction);
    void redraw();
    void buildTitleBar();
    void buildBody(Body body);
    QWidget *buildError();
    QWidget *buildLobby(Body body);
    QWidget *buildMobileLayout();
    void updateLobby();
    void updateMobileLayout();
    void updateCountdown();
    void updateConnectionNote(Body body);
    void placeCountdown();
    [[nodiscard]] bool wide() const;
    [[nodiscard]] bool solo() const;
    [[nodiscard]] bool starting() const;
    void go(const QString &location);
    void close();
    void runOption(int index);
    // The panels' callbacks, bound to this screen through a guard.
    [[nodiscard]] LobbyPanelActions panelActions();

    QString m_roomId;
    LobbyConnectionNote *m_connectionNote = nullptr;
    std::unique_ptr<SimulationRoomController> m_controller;
    std::optional<SimulationRoom> m_room;
    bool m_closed = false;
    bool m_examOpened = false;
    bool m_leaving = false; // a removal or closing toast is on its way; nothing else follows
    Body m_shown = Body::none;
    QString m_barKey;

    QVBoxLayout *m_column = nullptr;
    QPointer<CustomAppBar> m_appBar;
    QPointer<QWidget> m_body;
    QPointer<LobbyHostControls> m_controls;
    QPointer<FullscreenCountdownOverlay> m_countdown;
    QPointer<WaitDesktopLayout> m_desktop;
    QPointer<QScrollArea> m_scroll;
    QPointer<QVBoxLayout> m_mobileColumn;
    QPointer<LobbyStatusHeader> m_header;
    QPointer<WaitConfigInfoCard> m_info;
    QPointer<LobbyCodeDisplay> m_code;
    QPointer<LobbyMembersList> m_members;
    QString m_infoKey;
};

} // namespace kelvra
