/*
 * Draws a text button with an optional icon before the text and a faint rounded fill while
 * pressed. sizeHint measures the same paddings, icon and font that paintEvent lays out from the
 * left, so a change to one needs the same change in the other.
 */
#include "features/user/presentation/widgets/presentation_skip_button.h"

#include "platform/ui/icon_glyph.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr int kSkipPadX = 12;
constexpr int kSkipPadY = 8;
constexpr int kSkipIconGap = 6;
constexpr qreal kSkipPressedAlpha = 0.06;
} // namespace

PresentationSkipButton::PresentationSkipButton(const QString &text, ui::TextStyle style, char32_t icon, qreal iconSize,
                                               QWidget *parent)
    : ui::Pressable(parent), m_text(text), m_style(style), m_icon(icon), m_iconSize(iconSize)
{
    setAccessibleName(text);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize PresentationSkipButton::sizeHint() const
{
    const QFontMetricsF m(ui::font(m_style));
    // A zero icon means none, and then neither its width nor its gap is counted.
    const qreal icon = m_icon ? m_iconSize + kSkipIconGap : 0;
    // Rounded up so that the text is not cut: an 18-px icon and 80.2 px of text give 24 + 24 +
    // 80.2 = 128.2, so 129.
    return {int(std::ceil(2 * kSkipPadX + icon + m.horizontalAdvance(m_text))),
            int(std::ceil(2 * kSkipPadY + std::max(m.height(), m_iconSize)))};
}

void PresentationSkipButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (isPressed()) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(ui::color::TextPrimary.withAlpha(kSkipPressedAlpha)));
        p.drawRoundedRect(rect(), ui::radius::Control, ui::radius::Control);
    }
    qreal x = kSkipPadX;
    if (m_icon) {
        // The icon's box spans the full height, as the text's does, so both share one centre line.
        ui::IconGlyph{m_icon, m_iconSize, ui::color::TextBody}.paint(p, QRectF(x, 0, m_iconSize, height()));
        x += m_iconSize + kSkipIconGap;
    }
    p.setFont(ui::font(m_style));
    p.setPen(QColor(ui::color::TextBody));
    p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

} // namespace kelvra

#include "moc_presentation_skip_button.cpp"
