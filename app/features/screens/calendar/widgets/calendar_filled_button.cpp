/*
 * Paints a rounded button with its glyph and label centred as one group, and runs a callback when
 * pressed. The label, fill colour, glyph and font are fixed at construction; the text colour can
 * change later.
 */
#include "features/screens/calendar/widgets/calendar_filled_button.h"

#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr int kFilledButtonHeight = 46;
constexpr int kFilledButtonPadH = ui::space::Px20;
constexpr qreal kFilledButtonGlyphPx = 16;
constexpr qreal kFilledButtonPressDarken = 0.18;
} // namespace

// The font is built once from textPx, so sizeHint and paintEvent measure with the same one. The
// label is also set as the accessible name because it is painted, not held by a child widget.
CalendarFilledButton::CalendarFilledButton(const QString &label, const QColor &color, char32_t glyph, qreal textPx,
                                           std::function<void()> onTap, QWidget *parent)
    : ui::Pressable(parent), m_label(label), m_color(color), m_glyph(glyph),
      m_font(ui::font(ui::TextStyle{textPx, ui::FontWeight::SemiBold}))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ui::setAccessibleRole(this, QAccessible::Button);
    setAccessibleName(label);
    // The callback lives inside the closure; an empty one is skipped, as calling it would throw.
    onPressed = [tap = std::move(onTap)] {
        if (tap)
            tap();
    };
}

void CalendarFilledButton::setTextColor(const QColor &color)
{
    m_textColor = color;
    update();
}

QSize CalendarFilledButton::sizeHint() const
{
    // A glyph of 0 means none, and then neither its width nor its gap is counted. paintEvent uses
    // the same sum.
    const qreal glyph = m_glyph ? kFilledButtonGlyphPx + ui::space::Px8 : 0;
    return {int(std::ceil(kFilledButtonPadH * 2 + glyph + QFontMetricsF(m_font).horizontalAdvance(m_label))),
            kFilledButtonHeight};
}

void CalendarFilledButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // While pressed, the fill moves 18 % of the way to the shadow colour.
    p.setBrush(isPressed() ? ui::blend(m_color, ui::color::Shadow, kFilledButtonPressDarken) : m_color);
    p.drawRoundedRect(QRectF(rect()), ui::radius::Card, ui::radius::Card);
    const QFontMetricsF fm(m_font);
    const qreal glyph = m_glyph ? kFilledButtonGlyphPx + ui::space::Px8 : 0;
    const qreal content = glyph + fm.horizontalAdvance(m_label);
    // Without a glyph, a 120 px label in a 300 px button starts at (300 - 120) / 2 = 90. If the
    // content is wider than the button, x turns negative and both ends are cut equally.
    qreal x = (width() - content) / 2;
    if (m_glyph) {
        ui::IconGlyph{m_glyph, kFilledButtonGlyphPx, m_textColor}.paint(
            p, QRectF(x, (height() - kFilledButtonGlyphPx) / 2, kFilledButtonGlyphPx, kFilledButtonGlyphPx));
        x += glyph;
    }
    p.setFont(m_font);
    p.setPen(m_textColor);
    p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, m_label);
}

} // namespace kelvra

#include "moc_calendar_filled_button.cpp"
