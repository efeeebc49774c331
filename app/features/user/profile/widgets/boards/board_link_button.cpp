/*
 * Lays out and paints a label with an optional glyph before it, leaving the tap to the callback
 * stored in the base class. sizeHint and paintEvent use the same padding, glyph size and gap, so a
 * change in one has to be made in the other. The fixed size policy makes a layout keep the hinted
 * size.
 */
#include "features/user/profile/widgets/boards/board_link_button.h"

#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr int kLinkPadX = ui::space::Px6;
constexpr int kLinkPadY = ui::space::Px4;
constexpr int kLinkGlyphGap = ui::space::GapTight;
constexpr double kLinkHoverLighten = 0.2;
constexpr double kLinkDisabledAlpha = 0.4;
} // namespace

BoardLinkButton::BoardLinkButton(QString label, ProfileTextStyle style, std::optional<char32_t> glyph, qreal glyphSize,
                                 std::function<void()> onTap, QWidget *parent)
    : ui::Pressable(parent), m_label(std::move(label)), m_style(std::move(style)), m_glyph(glyph), m_glyphSize(glyphSize)
{
    onPressed = std::move(onTap);
    setAccessibleName(m_label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize BoardLinkButton::sizeHint() const
{
    const qreal text = m_style.advance(m_label);
    // Without a glyph its gap goes too, so a plain label keeps equal padding on both sides.
    const qreal glyph = m_glyph ? m_glyphSize + kLinkGlyphGap : 0;
    const qreal h = std::max(m_glyph ? m_glyphSize : 0, QFontMetricsF(m_style.font()).height());
    return {int(std::ceil(2 * kLinkPadX + glyph + text)), int(std::ceil(h + 2 * kLinkPadY))};
}

void BoardLinkButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor colour = isHovered() ? ui::blend(m_style.color, Qt::white, kLinkHoverLighten) : m_style.color;
    // Disabled wins over hovered: the colour is derived again from the plain style colour, so no
    // lightening remains in it.
    if (!isEnabled())
        colour = ui::withAlpha(m_style.color, kLinkDisabledAlpha);
    qreal x = kLinkPadX;
    if (m_glyph) {
        ui::IconGlyph{*m_glyph, m_glyphSize, colour}.paint(p, QRectF(x, (height() - m_glyphSize) / 2, m_glyphSize, m_glyphSize));
        x += m_glyphSize + kLinkGlyphGap;
    }
    p.setFont(m_style.font());
    p.setPen(colour);
    // The text box reaches to the widget's right edge, so the right padding absorbs small
    // differences between the measured and the drawn width.
    p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, m_label);
}

} // namespace kelvra

#include "moc_board_link_button.cpp"
