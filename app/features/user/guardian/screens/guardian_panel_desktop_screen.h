#pragma once
// The guardian panel's wide layout: the 280 px sidebar (the guardian mark, the teens as
// tiles, the account and "Sair" at the bottom), a 1 px divider and the main area (the
// empty state with the account card, a spinner while a detail loads, or the teen's
// header over two columns sharing 6 : 5, at most 1180 wide). Both sides are built again
// whenever the controller notifies; the screen stays.

#include "platform/ui/animation.h"

#include <QPointer>
#include <QWidget>
#include <functional>

namespace kelvra {

class GuardianPanelController;

// One teen of the sidebar: selected (teal tint and border), hovered (a lighter surface,
// over 140 ms) or plain; a click anywhere runs onTap.
class GuardianTeenTile : public QWidget {
    Q_OBJECT
public:
    GuardianTeenTile(QWidget *avatar, const QString &title, const QString &subtitle, bool selected, std::function<void()> onTap,
                     QWidget *parent = nullptr);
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
    void rebuild();
    QWidget *buildSidebar();
    QWidget *buildMain();

    GuardianPanelController &m_controller;
    QPointer<QWidget> m_sidebar;
    QPointer<QWidget> m_main;
};

} // namespace kelvra
