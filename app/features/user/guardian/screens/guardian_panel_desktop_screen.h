#pragma once
// The guardian panel's wide layout: the 280 px sidebar (the guardian mark, the teens as
// tiles, the account and "Sair" at the bottom), a 1 px divider and the main area (the
// empty state with the account card, a spinner while a detail loads, or the teen's
// header over two columns sharing 6 : 5, at most 1180 wide). The screen, its tiles and
// cards stay while the controller notifies: each notification shows the new state in
// them in place (the tiles are made again only when the teens listed change).

#include "features/user/guardian/screens/guardian_panel_cards.h"
#include "platform/ui/animation.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace kelvra {

class GuardianColumnsRow;
class GuardianPanelController;

// One teen of the sidebar: selected (teal tint and border), hovered (a lighter surface,
// over 140 ms) or plain; a click anywhere runs onTap.
class GuardianTeenTile : public QWidget {
    Q_OBJECT
public:
    GuardianTeenTile(QWidget *avatar, const QString &title, const QString &subtitle, bool selected, std::function<void()> onTap,
                     QWidget *parent = nullptr);
    void setSelected(bool selected);
    void setSubtitle(const QString &subtitle);
    [[nodiscard]] bool isSelected() const { return m_selected; }
    [[nodiscard]] bool isHovered() const { return m_hovered; }
    [[nodiscard]] const QString &subtitle() const { return m_subtitle; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_selected;
    bool m_hovered = false;
    QString m_subtitle;
    QLabel *m_subtitleLabel = nullptr;
    std::function<void()> m_onTap;
    ui::ValueAnimation m_hover{0};
};

class GuardianPanelDesktopScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSidebarWidth = 280;
    static constexpr int kMainMaxWidth = 1180;
    static constexpr int kEmptyMaxWidth = 640;

    explicit GuardianPanelDesktopScreen(GuardianPanelController &controller, QWidget *parent = nullptr);

    [[nodiscard]] QWidget *sidebar() const { return m_sidebar; }
    [[nodiscard]] QWidget *main() const { return m_main; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    QWidget *buildSidebar();
    void refreshSidebar();
    void refreshMain();

    GuardianPanelController &m_controller;
    QWidget *m_sidebar = nullptr;
    QWidget *m_main = nullptr;
    // The sidebar's parts.
    QLabel *m_none = nullptr;        // "Nenhuma ainda."
    QPointer<QWidget> m_tiles;       // one tile per teen
    QString m_tilesKey;              // the teens the tiles were made for
    QLabel *m_guardianName = nullptr;
    QLabel *m_guardianEmail = nullptr;
    // The main area's three cases, each made when first needed.
    QWidget *m_emptyPage = nullptr;
    GuardianEmptyState *m_empty = nullptr;
    GuardianAccountCard *m_emptyAccount = nullptr;
    QWidget *m_waitingPage = nullptr;
    QWidget *m_detailPage = nullptr;
    GuardianColumnsRow *m_columns = nullptr;
    GuardianDetailCards m_cards;
    GuardianAccountCard *m_detailAccount = nullptr;
};

} // namespace kelvra
