#pragma once
// A destination row of the expanded rail: glyph, 14 px gap and label in a rounded box
// with a 3 px bar on its left edge. Selected rows are gold on a gold wash with the bar
// showing; others are grey with a faint fill while hovered. The AI entry is the same row
// in its purple look, never selected.

#include "features/pages/home/color_transition.h"
#include "core/widgets/tap_target.h"
#include "platform/ui/text_block.h"

#include <QColor>

namespace kelvra {

struct RailTileLook {
    QColor idle{};                   // glyph and label when not selected
    ui::FontWeight idleWeight = ui::FontWeight::Medium;
    QColor hoverFill{};              // background while hovered
};

class RailTile : public TapTarget {
    Q_OBJECT
public:
    static constexpr int kHeight = 46; // 11 + a 24 px line + 11, without the 2 px around it

    RailTile(char32_t icon, QString label, RailTileLook look, QWidget *parent = nullptr);
    // The destination row: grey, medium, white at 4 % while hovered.
    [[nodiscard]] static RailTileLook destinationLook();
    // The "Kelvra AI" row.
    [[nodiscard]] static RailTileLook aiLook();

    void setSelected(bool selected);
    [[nodiscard]] bool isSelected() const { return m_selected; }
    [[nodiscard]] QColor foreground() const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void hoverChanged() override { applyState(ui::Animated::Yes); }

private:
    void applyState(ui::Animated animated);

    char32_t m_icon;
    RailTileLook m_look;
    ui::TextBlock m_label;
    ui::TextBlock m_selectedLabel;
    bool m_selected = false;
    ColorTransition m_background;
    ColorTransition m_bar;
};

} // namespace kelvra
