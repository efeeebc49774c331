/*
 * Paints two buttons that stretch across the width they are given and keep a fixed height. Both
 * are built on ui::Pressable, whose pressed state is read at paint time: the primary one fades,
 * the secondary one gains a faint fill. The text is measured or centred on every paint and is
 * neither wrapped nor shortened, so a narrow button needs a short text.
 */
#include "features/user/presentation/widgets/slide_cta_buttons.h"

#include "platform/ui/icon_glyph.h"
#include "platform/ui/shadow_painter.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <cmath>

namespace kelvra::cta {

namespace {
constexpr qreal kCtaRadius = 16;
constexpr qreal kCtaArrow = 18;
constexpr qreal kCtaArrowGap = 9;
constexpr qreal kCtaGlowAlpha = 0.4;
constexpr qreal kCtaGlowDy = 7;
constexpr qreal kCtaGlowBlur = 18;
constexpr qreal kCtaPressedOpacity = 0.85;
constexpr qreal kCtaBorder = 1.5;
constexpr ui::TextStyle kCtaSecondaryText{14, ui::FontWeight::Medium};
constexpr char32_t kCtaArrowGlyph = 0xE049; // arrow-right

ui::ShadowSpec ctaGlow()
{
    return {ui::color::Accent.withAlpha(kCtaGlowAlpha), 0, kCtaGlowDy, kCtaGlowBlur};
}
} // namespace

PrimaryButton::PrimaryButton(const QString &text, int height, qreal textSize, QWidget *parent)
    : ui::Pressable(parent), m_text(text), m_textSize(textSize)
{
    setAccessibleName(text);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

int PrimaryButton::glowReach()
{
    // Taken from the same shadow spec that paintEvent() draws with, so the two change together. It
    // is rounded up because layout margins are whole pixels.
    return int(std::ceil(ui::shadowMargins(ctaGlow()).bottom()));
}

void PrimaryButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    ui::paintShadow(p, box, kCtaRadius, ctaGlow());
    // Set after the shadow, so pressing leaves the shadow at full strength and fades the fill,
    // text and arrow alike.
    if (isPressed())
        p.setOpacity(kCtaPressedOpacity);
    QLinearGradient brand(box.topLeft(), box.bottomRight());
    brand.setColorAt(0, ui::color::Accent);
    brand.setColorAt(1, ui::color::AccentLight);
    p.setPen(Qt::NoPen);
    p.setBrush(brand);
    p.drawRoundedRect(box, kCtaRadius, kCtaRadius);
    const QFont font = ui::font(ui::TextStyle{m_textSize, ui::FontWeight::SemiBold});
    const qreal textW = QFontMetricsF(font).horizontalAdvance(m_text);
    // Text, gap and arrow are centred as one group: a text 120 wide makes 120 + 9 + 18 = 147, so
    // it starts 73.5 left of the middle.
    const qreal x = box.center().x() - (textW + kCtaArrowGap + kCtaArrow) / 2;
    p.setFont(font);
    p.setPen(QColor(ui::color::TextPrimary));
    // The extra pixel leaves room for rounding in the measured width, so the last letter is not
    // clipped.
    p.drawText(QRectF(x, 0, textW + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, m_text);
    ui::IconGlyph{kCtaArrowGlyph, kCtaArrow, ui::color::TextPrimary}.paint(
        p, QRectF(x + textW + kCtaArrowGap, 0, kCtaArrow, height()));
}

SecondaryButton::SecondaryButton(const QString &text, int height, QWidget *parent) : ui::Pressable(parent), m_text(text)
{
    setAccessibleName(text);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SecondaryButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The outline is stroked centred on its path, so an inset of half its 1.5 width, 0.75 on each
    // side, brings its outer edge to the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(kCtaBorder / 2, kCtaBorder / 2, -kCtaBorder / 2, -kCtaBorder / 2);
    p.setPen(QPen(QColor(ui::color::Outline), kCtaBorder));
    // At rest there is no fill, and what lies behind the button shows through the outline.
    p.setBrush(isPressed() ? QBrush(ui::color::TextPrimary.withAlpha(0.04)) : QBrush(Qt::NoBrush));
    p.drawRoundedRect(box, kCtaRadius, kCtaRadius);
    p.setFont(ui::font(kCtaSecondaryText));
    p.setPen(QColor(ui::color::TextBody));
    p.drawText(rect(), Qt::AlignCenter, m_text);
}

} // namespace kelvra::cta

#include "moc_slide_cta_buttons.cpp"
