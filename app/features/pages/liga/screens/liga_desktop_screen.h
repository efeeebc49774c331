#pragma once
// The league tab from 980 wide: a header (week or "Desde o começo", "Liga", the period
// switch and "Atualizar"), then, at most 1180 wide and centred, a main column (scope
// chips, context bar, notice, league header, the board in table mode) beside a 360 side
// column (own standing card with its rank grid, weekly history, the private leagues).
// While the focus is inside the page, S, G and R without modifiers pick the week, all
// time, and refresh; the page takes the focus once, when first shown.

#include "features/pages/liga/liga_actions.h"

#include <QWidget>

class QScrollArea;

namespace kelvra {

class LigaBoardSection;
class LigaScopeBar;
class LigaSlot;

class LigaLeaguesPanel : public QWidget {
    Q_OBJECT
public:
    LigaLeaguesPanel(const LigaSnapshot &snapshot, const LigaActions &actions, QWidget *parent = nullptr);
};

class LigaDesktopScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 1180;
    static constexpr int kSideWidth = 360;

    LigaDesktopScreen(LigaSnapshot snapshot, LigaActions actions, QWidget *parent = nullptr);
    void setSnapshot(LigaSnapshot snapshot);
    [[nodiscard]] LigaBoardSection *board() const { return m_board; }
    [[nodiscard]] LigaScopeBar *scopeBar() const { return m_scopeBar; }
    [[nodiscard]] QScrollArea *scrollArea() const { return m_scroll; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();

    LigaSnapshot m_snapshot;
    LigaActions m_actions;
    QScrollArea *m_scroll;
    LigaSlot *m_header, *m_context, *m_notice, *m_leagueHeader, *m_me, *m_history, *m_leagues;
    LigaScopeBar *m_scopeBar;
    LigaBoardSection *m_board;
    bool m_focusTaken = false;
};

} // namespace kelvra
