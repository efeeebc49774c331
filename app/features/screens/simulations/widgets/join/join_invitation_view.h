#pragma once
// The invitation of the join screen, from a preview snapshot: the brand row, a gold
// card (the pill "Convite para simulado multiplayer", title, olympiad, details, state
// chips), the action area and the footer line. The action area takes the first case
// that holds: signed out, a way to sign in; signed in and the exam running, a notice and
// a way to the simulations; else "Entrar na Sala", without an action when the room is
// full and not counting down (the server decides a full room that is about to start).

#include "features/screens/simulations/models/room_preview_data.h"

#include <QStringList>
#include <QWidget>
#include <functional>

class QLabel;

namespace kelvra {

class JoinDetailItem;
class JoinPrimaryButton;

enum class JoinActionCase { signIn, running, join, full };

[[nodiscard]] JoinActionCase joinActionCase(bool signedIn, const RoomPreviewData &preview);
// The state chips' keys, in order: "countdown" or "started", then "full" when the room
// is full and not running.
[[nodiscard]] QStringList joinChipKeys(const RoomPreviewData &preview);

struct JoinInvitationActions {
    std::function<void()> goToAuth;
    std::function<void()> join;
    std::function<void()> goToSimulations;
};

class JoinInvitationView : public QWidget {
    Q_OBJECT
public:
    JoinInvitationView(const RoomPreviewData &preview, const QString &code, bool signedIn, JoinInvitationActions actions,
                       QWidget *parent = nullptr);

    [[nodiscard]] JoinActionCase actionCase() const { return m_case; }
    [[nodiscard]] const QStringList &chipKeys() const { return m_chips; }
    [[nodiscard]] const QList<JoinDetailItem *> &details() const { return m_details; }
    // Null in the running case.
    [[nodiscard]] JoinPrimaryButton *primaryButton() const { return m_primary; }
    // Null outside the running case.
    [[nodiscard]] QWidget *simulationsButton() const { return m_simulations; }
    // The texts of the action area beside its buttons (the sign-in note, the running
    // notice or the full-room line), top to bottom.
    [[nodiscard]] QStringList actionTexts() const;
    void setJoining(bool joining);

private:
    QWidget *buildCard(const RoomPreviewData &preview, const QString &code);
    QWidget *buildActions(const JoinInvitationActions &actions);

    JoinActionCase m_case;
    QStringList m_chips;
    QList<JoinDetailItem *> m_details;
    QList<QLabel *> m_actionTexts;
    JoinPrimaryButton *m_primary = nullptr;
    QWidget *m_simulations = nullptr;
};

} // namespace kelvra
