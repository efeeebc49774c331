#pragma once
// The surface every profile board is drawn on: a 20-px rounded box with a grey hairline,
// or, with an accent, an accent border and a faint accent wash from the top-left corner.
// With a tap callback the whole surface is a button: click cursor and an ink ripple from
// the press point, clipped to the corners; without one it is inert.
//
//   ┌──────────── border: accent at 32 % (or 0xFF2E2E2E) ───────────┐
//   │ fill: blend(surface, accent, 10 %) ─────────────▶ surface     │
//   │   [padding]  child  [padding]                                 │
//   └───────────────────────────────────────────────────────────────┘

#include "features/user/profile/widgets/profile_box.h"
#include "platform/ui/animation.h"

#include <QColor>
#include <functional>
#include <optional>

namespace kelvra {

class ProfileSurface : public ProfileBox {
    Q_OBJECT
public:
    ProfileSurface(QWidget *child, QMargins padding = {}, std::optional<QColor> accent = std::nullopt,
                   std::function<void()> onTap = {}, QWidget *parent = nullptr);

    [[nodiscard]] bool isTappable() const { return bool(m_onTap); }
    [[nodiscard]] QColor borderColor() const;
    // The wash's two ends; equal without an accent.
    [[nodiscard]] QColor fillStart() const;
    [[nodiscard]] QColor fillEnd() const;
    // The ripple's opacity now (0: none).
    [[nodiscard]] double rippleOpacity() const { return m_rippleFade.value(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void releaseRipple();

    std::optional<QColor> m_accent;
    std::function<void()> m_onTap;
    bool m_pressed = false;
    QPointF m_rippleCenter;
    ui::ValueAnimation m_rippleGrow{0};
    ui::ValueAnimation m_rippleFade{0};
};

} // namespace kelvra
