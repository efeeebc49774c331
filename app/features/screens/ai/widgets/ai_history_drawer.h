#pragma once
// The compact history panel: a drawer over the chat. Shut, only a 20-px strip along the
// left edge takes input (a drag from it pulls the panel out); out, a black scrim at 54 %
// covers the chat (a tap on it closes) and the 288-wide panel sits at the left edge.
// During a drag the panel and the scrim follow the finger; on release aiDrawerSettle
// decides, and only a change of state plays the selection haptic and calls the host,
// whose new open state then slides the panel to rest (220 ms, scrim 200 ms).

#include "platform/ui/animation.h"

#include <QWidget>
#include <functional>
#include <optional>

namespace kelvra {

class AiHistoryDrawer : public QWidget {
    Q_OBJECT
public:
    static constexpr int kEdgeStrip = 20;
    static constexpr auto kSlide = std::chrono::milliseconds(220);
    static constexpr auto kScrimFade = std::chrono::milliseconds(200);

    AiHistoryDrawer(std::function<void()> onOpen, std::function<void()> onClose, QWidget *parent = nullptr);

    void setBody(QWidget *body);
    void setOpen(bool open, ui::Animated animated = ui::Animated::Yes);
    [[nodiscard]] bool isOpen() const { return m_open; }

    // The gesture, as the pointer drives it (tests drive it directly). fromPanel: the drag
    // began on the panel (no offset yet means 328), else on the edge strip (0).
    void dragUpdate(double dx, bool fromPanel);
    void dragEnd(double velocity);
    void dragCancel();
    [[nodiscard]] std::optional<double> dragOffset() const { return m_dragOffset; }
    // The panel's left edge now, and how far out it is (0 … 1).
    [[nodiscard]] double panelX() const { return m_x.value(); }
    [[nodiscard]] double openness() const;
    // Shut and at rest: only the edge strip should take input (the host masks to it).
    [[nodiscard]] bool atRest() const { return m_atRest; }

Q_SIGNALS:
    void atRestChanged(bool atRest);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void follow(ui::Animated animated);
    void place();

    std::function<void()> m_onOpen;
    std::function<void()> m_onClose;
    QWidget *m_body = nullptr;
    bool m_open = false;
    std::optional<double> m_dragOffset;
    ui::ValueAnimation m_x;
    ui::ValueAnimation m_scrim{0};
    bool m_atRest = false;

    // The pointer's gesture.
    bool m_tracking = false;
    bool m_moved = false;
    bool m_fromPanel = false;
    QPointF m_last;
    quint64 m_lastTime = 0;
    double m_velocity = 0;
};

} // namespace kelvra
