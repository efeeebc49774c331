#pragma once
// One pending invitation to a live room: a rematch (gold, swords) or a plain invite
// (light blue), who sent it, the room's details, "Ver sala" and a dismiss button. The
// card keeps no state; the hub stacks one per invite and drops it with the invite.

#include "features/screens/simulations/models/room_invite.h"

#include <QColor>
#include <QWidget>
#include <functional>

namespace kelvra {

class Responsive;

class SimInviteCard : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t kRematchGlyph = 58036;
    static constexpr char32_t kInviteGlyph = 57762;
    static constexpr char32_t kDismissGlyph = 57778;

    SimInviteCard(const Responsive &r, RoomInvite invite, std::function<void()> onOpen, std::function<void()> onDismiss,
                  QWidget *parent = nullptr);

    [[nodiscard]] static QColor accentOf(const RoomInvite &invite);
    [[nodiscard]] static QString headlineOf(const RoomInvite &invite);
    // Title · questions · duration · members/max na sala.
    [[nodiscard]] static QString detailsOf(const RoomInvite &invite);

    [[nodiscard]] const RoomInvite &invite() const { return m_invite; }
    [[nodiscard]] QWidget *openButton() const { return m_open; }
    [[nodiscard]] QWidget *dismissButton() const { return m_dismiss; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    RoomInvite m_invite;
    QColor m_accent;
    QWidget *m_open = nullptr;
    QWidget *m_dismiss = nullptr;
};

} // namespace kelvra
