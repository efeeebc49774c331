/*
 * Paints one line of text through a moving gradient without laying the text out on each frame. A
 * text is shaped when it is set, rasterised into a white mask when first painted, and every frame
 * then fills m_frame with the gradient and cuts it to that mask. m_shimmer loops from construction
 * on, while m_swap runs once per new text, during which the old shape and mask are kept for the
 * fade-out. Both texts share m_frame, so one must be drawn to the widget before the other is
 * prepared.
 */
#include "features/screens/ai/widgets/ai_shimmer_label.h"

#include "features/screens/ai/widgets/ai_chat_icons.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kShimmerTextPx = 12;
constexpr qreal kShimmerLineHeight = 1.4;
constexpr qreal kShimmerChevronPx = 13;
constexpr qreal kShimmerChevronGap = 4;
constexpr qreal kShimmerBand = 0.22;
constexpr qreal kShimmerRise = 0.35;

QFont shimmerFont()
{
    return ui::font(ui::TextStyle{kShimmerTextPx, ui::FontWeight::Regular});
}

// The font must be the one ensureMask paints with, or the prepared layout would be made again
// there. PlainText keeps characters such as < in a label from being read as markup.
QStaticText shapedText(const QString &text)
{
    QStaticText shaped(text);
    shaped.setTextFormat(Qt::PlainText);
    shaped.setPerformanceHint(QStaticText::AggressiveCaching);
    shaped.prepare(QTransform(), shimmerFont());
    return shaped;
}
} // namespace

AiShimmerLabel::AiShimmerLabel(const QString &text, std::function<void()> onTap, QWidget *parent)
    : ui::Pressable(parent), m_text(text), m_shaped(shapedText(text))
{
    // Maximum lets the label shrink below its text but not grow past it, so the clickable area
    // ends with the content.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    ui::setAccessibleRole(this, QAccessible::StaticText);
    setAccessibleName(text);
    setOnTap(std::move(onTap));
    m_shimmer.start([this] { update(); }, 0, 1, kPeriod, {.easing = QEasingCurve::Linear, .loop = true,
                                                        .keepsDurationWhenReduced = true});
}

void AiShimmerLabel::setOnTap(std::function<void()> onTap)
{
    m_onTap = std::move(onTap);
    setCursor(m_onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    ui::setAccessibleRole(this, m_onTap ? QAccessible::Button : QAccessible::StaticText);
    // The handler tests m_onTap at the time of the press, so an action cleared later leaves the
    // press without effect. The geometry is updated because the chevron adds 4 + 13 = 17 px to the
    // size hint.
    onPressed = [this] {
        if (m_onTap)
            m_onTap();
    };
    updateGeometry();
    update();
}

void AiShimmerLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    // Shape and mask move together, before either is replaced. The new mask has to be cleared:
    // ensureMask compares only size and pixel ratio, so a text of equal size would otherwise show
    // the old glyphs. A text set during a swap makes the arriving one the outgoing one and drops
    // the older.
    m_previous = m_shaped;
    m_previousMask = m_mask;
    m_mask = QImage();
    m_text = text;
    m_shaped = shapedText(text);
    setAccessibleName(text);
    m_swap.start([this] { update(); }, 0, 1, kSwap, {.easing = QEasingCurve::Linear});
    updateGeometry();
}

qreal AiShimmerLabel::lineHeight() const
{
    return kShimmerTextPx * kShimmerLineHeight;
}

// Rounded up so that a fraction of a pixel is not cut off: a text 80.3 px wide with a chevron
// gives 97.3, hence 98, and the height 12 × 1.4 = 16.8 becomes 17.
QSize AiShimmerLabel::sizeHint() const
{
    qreal w = m_shaped.size().width();
    if (m_onTap)
        w += kShimmerChevronGap + kShimmerChevronPx;
    return {int(std::ceil(w)), int(std::ceil(lineHeight()))};
}

// The text may be clipped down to nothing, but the chevron keeps its 17 px.
QSize AiShimmerLabel::minimumSizeHint() const
{
    return {int(std::ceil(m_onTap ? kShimmerChevronGap + kShimmerChevronPx : 0)), int(std::ceil(lineHeight()))};
}

QLinearGradient AiShimmerLabel::gradientFor(double t, qreal x, qreal width)
{
    // At t = 0.5 the stops are 0.28, 0.5 and 0.72. At t = 0 (v = −0.5) all three clamp to 0, and
    // at t = 1 (v = 1.5) to 1; a later colour at the same stop replaces the earlier one, so the
    // grey set last wins and the loop restarts without a visible jump. The order of the three
    // calls matters for that.
    const double v = 2 * t - 0.5;
    QLinearGradient g(QPointF(x, 0), QPointF(x + std::max<qreal>(width, 1), 0));
    const QColor base = ui::color::TextMuted.withAlpha(0.9);
    g.setColorAt(std::clamp(v - kShimmerBand, 0.0, 1.0), base);
    g.setColorAt(std::clamp(v, 0.0, 1.0), ui::color::Accent.withAlpha(0.95));
    g.setColorAt(std::clamp(v + kShimmerBand, 0.0, 1.0), base);
    return g;
}

void AiShimmerLabel::ensureMask(const QStaticText &text, QImage &mask, qreal dpr) const
{
    // A cleared mask has size 0 × 0 and so never matches, as the size here is at least 1 × 1.
    // Moving to a screen with another pixel ratio also remakes it: 80.3 × 16.8 at ratio 2 gives
    // 161 × 34 pixels.
    const QSize px(std::max(1, int(std::ceil(text.size().width() * dpr))), std::max(1, int(std::ceil(lineHeight() * dpr))));
    if (mask.size() == px && qFuzzyCompare(mask.devicePixelRatio(), dpr))
        return;
    mask = QImage(px, QImage::Format_ARGB32_Premultiplied);
    mask.setDevicePixelRatio(dpr);
    mask.fill(Qt::transparent);
    QPainter p(&mask);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(shimmerFont());
    p.setPen(Qt::white);
    p.drawStaticText(QPointF(0, (lineHeight() - text.size().height()) / 2), text);
}

void AiShimmerLabel::paintText(QPainter &p, const QStaticText &text, QImage &mask, qreal dy, double opacity, qreal width)
{
    if (opacity <= 0 || text.text().isEmpty())
        return;
    // Each frame fills a small picture with the moving gradient and keeps it only where the
    // text's shaped glyphs are: no text is laid out or rasterised again.
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1;
    ensureMask(text, mask, dpr);
    if (m_frame.size() != mask.size()) {
        m_frame = QImage(mask.size(), QImage::Format_ARGB32_Premultiplied);
        m_frame.setDevicePixelRatio(dpr);
    }
    const qreal textWidth = text.size().width();
    {
        QPainter f(&m_frame);
        f.setCompositionMode(QPainter::CompositionMode_Source);
        // Source overwrites what the last frame left in the image. The extra 1 covers the column
        // and row added by rounding the mask up, which would otherwise keep old pixels.
        f.fillRect(QRectF(0, 0, textWidth + 1, lineHeight() + 1), QBrush(gradientFor(m_shimmer.value(), 0, textWidth)));
        // DestinationIn scales the gradient by the mask's alpha; the mask's white plays no part.
        // The inner painter has to end before m_frame is drawn.
        f.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        f.drawImage(QPointF(0, 0), mask);
    }
    p.save();
    p.setOpacity(opacity);
    // Only the width is really limited, which keeps a long text off the chevron; the tall clip
    // leaves room for the vertical offset.
    p.setClipRect(QRectF(0, -height(), width, height() * 3));
    p.drawImage(QPointF(0, dy), m_frame);
    p.restore();
}

void AiShimmerLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(shimmerFont());
    const qreal textRoom = width() - (m_onTap ? kShimmerChevronGap + kShimmerChevronPx : 0);
    const double s = m_swap.value();
    // m_swap starts at 1, so the first text appears without a swap. Halfway, at s = 0.5, both
    // curves give an opacity of 0.875, and the new text sits 0.125 × 0.35 × 16.8 ≈ 0.7 px low.
    if (m_swap.animating() || s < 1) {
        const double fadeOut = 1 - QEasingCurve(QEasingCurve::InCubic).valueForProgress(s);
        const double rise = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(s);
        paintText(p, m_previous, m_previousMask, 0, fadeOut, textRoom);
        paintText(p, m_shaped, m_mask, (1 - rise) * kShimmerRise * lineHeight(), rise, textRoom);
    } else {
        paintText(p, m_shaped, m_mask, 0, 1, textRoom);
    }
    p.setOpacity(1);
    if (m_onTap) {
        // The chevron follows the text, or stops at the right edge when the text is clipped.
        // During a swap it already stands at the new text's width.
        const qreal x = std::min<qreal>(m_shaped.size().width(), textRoom) + kShimmerChevronGap;
        ui::IconGlyph::of(ai_icon::Chevron, kShimmerChevronPx, ui::color::TextMuted.withAlpha(0.7))
            .paint(p, QRectF(x, (lineHeight() - kShimmerChevronPx) / 2, kShimmerChevronPx, kShimmerChevronPx));
    }
}

} // namespace kelvra

#include "moc_ai_shimmer_label.cpp"
