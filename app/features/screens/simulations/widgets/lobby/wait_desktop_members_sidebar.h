#pragma once
// The desktop lobby's right column, 320 wide over the full height: "Participantes" with
// the count badge of the listed members, a divider, and the same rows as the column
// layout's list (tiles, placeholders, "+N vagas disponíveis"), scrolling.

#include "features/screens/simulations/widgets/lobby/lobby_members_list.h"

#include <QWidget>

namespace kelvra {

class WaitDesktopMembersSidebar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 320;

    explicit WaitDesktopMembersSidebar(QWidget *parent = nullptr);

    void setValues(const LobbyMembersValues &values);
    [[nodiscard]] LobbyMemberRows *rows() const { return m_rows; }
    [[nodiscard]] LobbyCountBadge *badge() const { return m_badge; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    LobbyCountBadge *m_badge;
    LobbyMemberRows *m_rows;
};

} // namespace kelvra
