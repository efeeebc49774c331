#pragma once
// A choice of the filter editors: a pill that shows whether its value is chosen. Chosen,
// it is filled and outlined in its accent (the brand purple unless the group has its
// own) with a white semi-bold label; otherwise it takes the theme's neutral fill, outline
// and grey label. A level chip carries a round badge before its label. The change eases
// over 180 ms; the soft accent shadow under a chosen chip is drawn by the flow that holds
// it (SelectableChipFlow), behind the chips.
//
//   ╭───────────────╮   height 8 + label + 8, 14 at the sides, radius 20
//   │ (U) Nível Único│  badge 18 × 18, 6 before the label
//   ╰───────────────╯

#include "platform/ui/animation.h"
#include "platform/ui/pressable.h"

#include <QColor>
#include <QEasingCurve>
#include <functional>

namespace kelvra {

struct SelectableChipSpec {
    QString label{};
    bool selected = false;
    QColor accent{0xFF8B45A3};
    QString tooltip{};        // shown on hover; empty: none
    QString badge{};          // a level's badge text; empty: no badge
    bool eased = true;        // ease-out, else linear
    std::function<void()> onTap{};
};

class SelectableChip : public ui::Pressable {
    Q_OBJECT
public:
    explicit SelectableChip(SelectableChipSpec spec, QWidget *parent = nullptr);

    [[nodiscard]] const SelectableChipSpec &spec() const { return m_spec; }
    [[nodiscard]] QString label() const { return m_spec.label; }
    [[nodiscard]] bool isSelected() const { return m_spec.selected; }
    // 0 resting, 1 fully chosen; in between while the change eases.
    [[nodiscard]] double selectionLevel() const { return m_level.value(); }

    // In place: the look eases from what the chip shows now.
    void setSpec(SelectableChipSpec spec);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr qreal kRadius = 20;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void repaintWithShadow();
    SelectableChipSpec m_spec;
    ui::ValueAnimation m_level;
};

} // namespace kelvra
