#pragma once
// The page behind a room invitation ("/simulations/join/<code>", public): it fetches
// the room's preview once (again only from the error view's "Tentar novamente") and
// shows it as an invitation; a signed-in student joins from it (the lobby then replaces
// the page), a signed-out visitor goes to sign-in with this page remembered, and an
// unknown, ended or refused room shows why. The preview is a snapshot of the moment it
// came. No app bar; every way on replaces the page.

#include "features/screens/simulations/widgets/join/join_error_view.h"
#include "features/screens/simulations/widgets/join/join_invitation_view.h"
#include <QPointer>
#include <QCoroTask>
#include <QWidget>
#include <functional>

class QScrollArea;

namespace kelvra {

class RoomJoinController;

// What the page asks of the session; unset parts use the application's own.
struct JoinRoomScreenParts {
    // Whether the backend client holds a session with a user right now.
    std::function<bool()> isLoggedIn;
    // The pending location on the router's guard (one slot: an earlier one stays).
    std::function<void(const QString &)> savePendingDeepLink;
};

class JoinRoomScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 520;
    static constexpr char kFailureTitle[] = "Não foi possível entrar";

    explicit JoinRoomScreen(QString code, JoinRoomScreenParts parts = {}, QWidget *parent = nullptr);

    [[nodiscard]] const QString &code() const { return m_code; }
    [[nodiscard]] RoomJoinController *controller() const { return m_controller; }
    [[nodiscard]] bool showsLoading() const { return m_shown == Shown::loading; }
    [[nodiscard]] JoinInvitationView *invitationView() const { return m_invitation; }
    [[nodiscard]] JoinErrorView *errorView() const { return m_error; }

    QCoro::Task<> loadPreview();
    QCoro::Task<> handleJoin();
    void handleGoToAuth();
    [[nodiscard]] bool isLoggedIn() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    enum class Shown { none, loading, error, preview };

    void refresh();
    void showBody(Shown what);
    void go(const QString &location);

    QString m_code;
    JoinRoomScreenParts m_parts;
    RoomJoinController *m_controller;
    QScrollArea *m_scroll = nullptr;
    Shown m_shown = Shown::none;
    quint64 m_previewGeneration = 0;
    quint64 m_shownGeneration = 0;
    QPointer<JoinInvitationView> m_invitation;
    QPointer<JoinErrorView> m_error;
};

} // namespace kelvra
