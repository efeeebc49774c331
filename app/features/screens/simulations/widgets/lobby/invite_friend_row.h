#pragma once
// One friend in the invitation sheet: a tick box in the accent purple, the display name
// and under it "Já está na sala", "Já convidado" or the @username. A fixed row (in the
// room or invited) is ticked and takes no taps.

#include "features/screens/simulations/models/invitable_friend.h"
#include "features/screens/simulations/widgets/config/config_tappable.h"

namespace kelvra {

// The line under the name.
[[nodiscard]] QString inviteFriendSubtitle(const InvitableFriend &f);

class InviteFriendRow : public ConfigTappable {
    Q_OBJECT
public:
    explicit InviteFriendRow(InvitableFriend f, QWidget *parent = nullptr);

    [[nodiscard]] const InvitableFriend &invitable() const { return m_friend; }
    [[nodiscard]] bool fixed() const { return m_friend.inRoom || m_friend.invited; }
    void setTicked(bool ticked);
    [[nodiscard]] bool ticked() const { return m_ticked; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    InvitableFriend m_friend;
    bool m_ticked = false;
};

} // namespace kelvra
