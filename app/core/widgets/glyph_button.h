#pragma once
// A small icon button of the shell: a glyph centred in a square box, with a tooltip and
// the click cursor while enabled. The outlined form (the profile tab's app bar actions)
// draws a 1 px rounded outline around the glyph.

#include "core/widgets/tap_target.h"

#include <QColor>

namespace kelvra {

struct GlyphButtonStyle {
    int box = 24;
    qreal iconSize = 16;
    QColor color{};
    QColor disabledColor{};
    QColor hoverColor{};   // invalid: the colour
    bool outlined = false;
    qreal radius = 8;
    QColor outline{};
};

class GlyphButton : public TapTarget {
    Q_OBJECT
public:
    GlyphButton(char32_t icon, QString tooltip, GlyphButtonStyle style, QWidget *parent = nullptr);

    // The rail's settings and sign-out buttons: 16 px muted glyphs, white while hovered.
    [[nodiscard]] static GlyphButtonStyle railStyle();
    // The profile tab's app bar actions: 34 × 34, radius 8, 1 px outline, 18 px glyph.
    [[nodiscard]] static GlyphButtonStyle appBarStyle();

    [[nodiscard]] QColor currentColor() const;
    [[nodiscard]] QSize sizeHint() const override { return {m_style.box, m_style.box}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    char32_t m_icon;
    GlyphButtonStyle m_style;
};

} // namespace kelvra
