#pragma once
// A hover-aware tappable area around a view its caller builds. It is enabled exactly when
// it has an action: then it shows the hand cursor, tracks the pointer and runs the action
// on a tap anywhere inside it. The view is built again with the hovered flag at every
// enter and leave; a disabled tappable always shows its resting look and ignores the
// pointer. hoveredChanged() lets a caller that keeps its view animate instead.

#include <QWidget>
#include <functional>

class QVBoxLayout;

namespace kelvra {

class SimTappable : public QWidget {
    Q_OBJECT
public:
    using Builder = std::function<QWidget *(bool hovered)>;

    SimTappable(Builder builder, std::function<void()> onTap, QWidget *parent = nullptr);
    // A view kept across hover changes (or none, for a subclass that paints itself): the
    // owner follows hoveredChanged() instead of a rebuild.
    SimTappable(QWidget *content, std::function<void()> onTap, QWidget *parent = nullptr);

    void setOnTap(std::function<void()> onTap);
    [[nodiscard]] bool isTapEnabled() const { return bool(m_onTap); }
    // Hovered and enabled: what the view was built with.
    [[nodiscard]] bool isHovered() const { return m_hovered && isTapEnabled(); }
    [[nodiscard]] QWidget *content() const { return m_content; }

Q_SIGNALS:
    void hoveredChanged(bool hovered);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setHovered(bool hovered);
    void rebuild();
    void tap();

    Builder m_builder;
    std::function<void()> m_onTap;
    QVBoxLayout *m_layout;
    QWidget *m_content = nullptr;
    bool m_hovered = false;
    bool m_pressed = false;
};

} // namespace kelvra
