#pragma once
// The one chip of the configuration form's selectors: a label, an optional second line,
// an optional icon (before the label, or above it when stacked) and an optional check
// box, painted from a style that says how the chip looks selected, hovered and idle.
// The olympiad, exam, preset, area and filter chips are styles of it. Paint only reads
// the state and the two animated looks of ConfigTappable.
//
//   row:      ╭─────────────────────╮     stacked:  ╭──────────╮
//             │ [✓] ◇ Label         │               │    ◇     │
//             │       second line   │               │  Label   │
//             ╰─────────────────────╯               │  second  │
//                                                   ╰──────────╯

#include "features/screens/simulations/widgets/config/config_tappable.h"
#include "platform/ui/text_block.h"
#include "platform/ui/tokens.h"

#include <QColor>
#include <chrono>

namespace kelvra {

struct ConfigChipStyle {
    QColor accent = ui::color::Accent.color();
    double selectedFill = 0.15;   // accent opacity of the fill when selected
    double selectedBorder = 1.0;  // accent opacity of the border when selected
    qreal selectedBorderWidth = 1.5;
    double hoverFill = 0.06;
    double hoverBorder = 0.3;
    qreal idleBorderWidth = 1;
    QColor idleFill = ui::color::Hairline.color();
    QColor hoverIdleFill = ui::color::Hairline.color(); // a lighter dark fill for chips that tint no hover
    QColor idleBorder = ui::color::Outline.color();
    QColor idleText = ui::color::TextBody.color();
    QColor selectedText = ui::color::Accent.color();
    QColor subtitleIdle = ui::color::TextMuted.color();
    double subtitleSelected = 0.8; // accent opacity of the second line when selected
    QColor idleIcon = ui::color::TextMuted.color();
    QColor selectedIcon = ui::color::Accent.color();
    qreal textPx = 13;
    qreal subtitlePx = 11;
    ui::FontWeight weight = ui::FontWeight::Medium;
    ui::FontWeight selectedWeight = ui::FontWeight::Bold;
    qreal iconPx = 16;
    qreal radius = ui::radius::Px10;
    int padH = ui::space::Px12;
    int padV = ui::space::Px8;
    bool stacked = false;     // icon over the label, centred
    bool checkBox = false;    // a 16 × 16 box before the label, filled with the accent when selected
    bool checkWhenSelected = false; // a check glyph in the accent before the label once selected
    std::chrono::milliseconds look = ui::duration::Ms160;
};

class ConfigChoiceChip : public ConfigTappable {
    Q_OBJECT
public:
    explicit ConfigChoiceChip(const ConfigChipStyle &style, QWidget *parent = nullptr);

    void setStyle(const ConfigChipStyle &style);
    // The accessible name is the label, and the second line after a comma when there is one.
    void setContent(const QString &label, const QString &subtitle = {}, char32_t icon = 0);
    [[nodiscard]] const QString &label() const { return m_label.text(); }
    [[nodiscard]] const QString &subtitle() const { return m_subtitle.text(); }
    [[nodiscard]] const ConfigChipStyle &style() const { return m_style; }
    // Selection with the label's weight that goes with it.
    void setChosen(bool chosen);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void restyleText(bool selected);
    [[nodiscard]] qreal leadWidth() const;

    ConfigChipStyle m_style;
    char32_t m_icon = 0;
    bool m_textSelected = false;
    mutable ui::TextBlock m_label;
    mutable ui::TextBlock m_subtitle;
};

} // namespace kelvra
