#pragma once
// A round button of the compact rail: a 52 × 52 hit area around a 44 × 44 circle holding
// a glyph or a tinted picture. Dark on the gold selection disc when selected; a tinted
// fill and a small growth while hovered. Its label is the tooltip (above, after 300 ms)
// and the announced name.

#include "features/pages/home/color_transition.h"
#include "core/widgets/tap_target.h"
#include "platform/ui/animation.h"

#include <QColor>
#include <QString>
#include <functional>
#include <optional>

namespace kelvra {

struct CircleButtonConfig {
    QString label{};
    char32_t icon = 0;
    QString picture{};                // asset path; drawn instead of the glyph when set
    QColor color{};
    std::optional<QColor> idleTint{};
    std::optional<QColor> hoverColor{};
    std::function<void()> onTap{};    // unset: not a button, default cursor
};

class CircleButton : public TapTarget {
    Q_OBJECT
public:
    static constexpr int kHitSize = 52;
    static constexpr int kCircleSize = 44;

    explicit CircleButton(CircleButtonConfig config, QWidget *parent = nullptr);

    void setConfig(CircleButtonConfig config);
    void setSelected(bool selected);
    [[nodiscard]] bool isSelected() const { return m_selected; }
    [[nodiscard]] const CircleButtonConfig &config() const { return m_config; }
    // The content colour once running changes have settled.
    [[nodiscard]] QColor contentColor() const { return m_content.target(); }
    [[nodiscard]] double targetScale() const { return m_scale.target(); }

    [[nodiscard]] QSize sizeHint() const override { return {kHitSize, kHitSize}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void hoverChanged() override { applyState(ui::Animated::Yes); }

private:
    void applyState(ui::Animated animated);

    CircleButtonConfig m_config;
    bool m_selected = false;
    ColorTransition m_content;
    ColorTransition m_fill;
    ui::ValueAnimation m_scale{1};
};

} // namespace kelvra
