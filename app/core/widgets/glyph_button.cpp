/*
 * Draws one icon glyph in a fixed square, choosing its colour at each paint from the enabled and
 * hover states. Sizes and colours come from a style struct, which the two static functions fill
 * with ready-made looks.
 */
#include "core/widgets/glyph_button.h"

#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"
#include "platform/ui/tooltip.h"

#include <QEvent>
#include <QPainter>

namespace kelvra {

GlyphButton::GlyphButton(char32_t icon, QString tooltip, GlyphButtonStyle style, QWidget *parent)
    : TapTarget(parent), m_icon(icon), m_style(std::move(style))
{
    setFixedSize(m_style.box, m_style.box);
    ui::setAccessibleRole(this, QAccessible::Button);
    // The button shows no text, so the tooltip's words also serve as its name for screen readers.
    setAccessibleName(tooltip);
    ui::Tooltip::attach(this, tooltip);
}

GlyphButtonStyle GlyphButton::railStyle()
{
    return {.box = 28, .iconSize = 16, .color = ui::color::TextMuted, .disabledColor = ui::color::TextMuted,
            .hoverColor = {}};
}

GlyphButtonStyle GlyphButton::appBarStyle()
{
    return {.box = 34, .iconSize = 18, .color = ui::color::TextBody, .disabledColor = ui::color::TextMuted,
            .hoverColor = {}, .outlined = true, .radius = ui::radius::Control, .outline = ui::color::Outline};
}

QColor GlyphButton::currentColor() const
{
    // Disabled is tested first, so a disabled button under the pointer never takes the hover
    // colour.
    if (!isEnabled())
        return m_style.disabledColor;
    if (hovered() && m_style.hoverColor.isValid())
        return m_style.hoverColor;
    return m_style.color;
}

void GlyphButton::changeEvent(QEvent *event)
{
    // currentColor() depends on isEnabled(), so a change of it asks for a repaint.
    if (event->type() == QEvent::EnabledChange)
        update();
    TapTarget::changeEvent(event);
}

void GlyphButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(QPointF(0, 0), QSizeF(size()));
    if (m_style.outlined) {
        p.setPen(QPen(m_style.outline, 1));
        p.setBrush(Qt::NoBrush);
        // The half-pixel inset keeps the 1 px stroke inside the widget: in a 34 box its centre
        // runs from 0.5 to 33.5.
        p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), m_style.radius, m_style.radius);
    }
    ui::IconGlyph{m_icon, m_style.iconSize, currentColor()}.paint(p, box);
}

} // namespace kelvra

#include "moc_glyph_button.cpp"
