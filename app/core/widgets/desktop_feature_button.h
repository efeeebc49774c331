#pragma once
// A labelled button of the desktop feature bar: icon (or a spinner while busy) and
// label, a hover fill, a red look for danger. Disabled without a callback or while busy.

#include "core/widgets/desktop_app_bar_action.h"
#include "platform/ui/animation.h"
#include "platform/ui/text_block.h"

#include <QWidget>

namespace kelvra {

class DesktopFeatureButton : public QWidget {
    Q_OBJECT
public:
    explicit DesktopFeatureButton(DesktopAppBarAction action, QWidget *parent = nullptr);

    void setAction(DesktopAppBarAction action);
    [[nodiscard]] const DesktopAppBarAction &action() const { return m_action; }
    [[nodiscard]] bool isActive() const { return m_action.callback && !m_action.busy; }
    [[nodiscard]] bool isHovered() const { return m_hovered; }
    // The label's colour once a running hover change has settled.
    [[nodiscard]] QColor foreground() const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setHovered(bool hovered);
    void applyState();
    [[nodiscard]] QColor foregroundAt(double hover) const;

    DesktopAppBarAction m_action;
    ui::TextBlock m_label;
    bool m_hovered = false;
    bool m_pressed = false;
    ui::ValueAnimation m_hover{0};
    ui::ValueAnimation m_spin{0};
};

} // namespace kelvra
