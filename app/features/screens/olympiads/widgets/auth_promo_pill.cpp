/*
 * Paints the whole pill from one hover value between 0 and 1, which entering and leaving animate
 * and which drives colours, glow and the arrow's shift together. The widget is larger than the
 * visible pill by a margin that holds the glow, so sizeHint and paintEvent must use the same
 * measures. A left release inside the widget, or a call to click, runs the callback given at
 * construction.
 */
#include "features/screens/olympiads/widgets/auth_promo_pill.h"

#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr char32_t kPillLeadGlyph = 0xE10D;  // log-in
constexpr char32_t kPillArrowGlyph = 0xE049; // arrow-right
constexpr qreal kPromoPillText = 13;
constexpr int kPromoPillHeight = 46;
constexpr int kPromoPillPadX = 20;
constexpr int kPillGlyph = 16;
constexpr int kPillShadow = 10;
constexpr QRgb kPillDark = 0xFF2A1A33;
constexpr QRgb kPillEdge = 0xFFAB68C4;
constexpr auto kPillHover = std::chrono::milliseconds(200);

// Mixes each channel, alpha included, in a straight line: t = 0 gives a, t = 1 gives b, and a
// channel going from 0.2 to 0.6 is 0.4 at t = 0.5.
QColor pillMix(const QColor &a, const QColor &b, qreal t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}
} // namespace

AuthPromoPill::AuthPromoPill(std::function<void()> onTap, QWidget *parent) : QWidget(parent), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("auth-promo-pill"));
    setAccessibleName(QString::fromLatin1(kLabel));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    resize(sizeHint());
}

QSize AuthPromoPill::sizeHint() const
{
    // The font must match the one in paintEvent, or the text would not fit its place. The height
    // is 46 + 2 × 10 = 66; the width is the text rounded up, two icons, two gaps, the side padding
    // and the glow margin.
    const QFontMetricsF fm(ui::font(ui::TextStyle{kPromoPillText, ui::FontWeight::SemiBold}));
    const int text = int(std::ceil(fm.horizontalAdvance(QString::fromLatin1(kLabel))));
    return {text + 2 * kPillGlyph + 2 * ui::space::Gap + 2 * kPromoPillPadX + 2 * kPillShadow, kPromoPillHeight + 2 * kPillShadow};
}

void AuthPromoPill::click()
{
    if (m_onTap)
        m_onTap();
}

void AuthPromoPill::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal h = m_hover.value();
    const QRectF box = QRectF(rect()).adjusted(kPillShadow, kPillShadow, -kPillShadow, -kPillShadow);
    const qreal r = box.height() / 2;
    // The glow is five stacked outlines, 10 to 2 px beyond the pill and shifted 3 px down. The
    // factor 1 - i/10 runs from 0 for the widest to 0.8 for the closest, so it fades outwards; the
    // closest has alpha 0.04 at rest and 0.072 when hovered.
    for (int i = kPillShadow; i > 0; i -= 2) {
        QColor glow = ui::color::Accent.color();
        glow.setAlphaF(float((0.05 + 0.04 * h) * (1.0 - qreal(i) / kPillShadow)));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawRoundedRect(box.adjusted(-i, -i + 3, i, i + 3), r + i, r + i);
    }
    QLinearGradient fill(box.topLeft(), box.topRight());
    const QColor purple = ui::color::Accent.color();
    // Only the left stop changes: at full hover it equals the right one, and the gradient becomes
    // a solid colour.
    fill.setColorAt(0, pillMix(QColor::fromRgba(kPillDark), purple, h));
    fill.setColorAt(1, purple);
    const QColor edge = pillMix(QColor::fromRgba(kPillEdge), ui::color::Gold.color(), h);
    p.setPen(QPen(edge, 1));
    p.setBrush(fill);
    p.drawRoundedRect(box, r, r);
    const QFont f = ui::font(ui::TextStyle{kPromoPillText, ui::FontWeight::SemiBold});
    const qreal text = QFontMetricsF(f).horizontalAdvance(QString::fromLatin1(kLabel));
    qreal x = box.left() + kPromoPillPadX;
    ui::IconGlyph{kPillLeadGlyph, kPillGlyph, pillMix(ui::color::TextPrimary.color(), ui::color::Gold.color(), h)}
        .paint(p, QRectF(x, box.top(), kPillGlyph, box.height()));
    x += kPillGlyph + ui::space::Gap;
    p.setFont(f);
    p.setPen(ui::color::TextPrimary.color());
    // The spare pixel leaves room for rounding in the measured width.
    p.drawText(QRectF(x, box.top(), text + 1, box.height()), Qt::AlignVCenter | Qt::AlignLeft, QString::fromLatin1(kLabel));
    // On full hover the arrow moves 16 / 4 = 4 px right, into the 20 px side padding, so the
    // widget need not grow.
    x += text + ui::space::Gap + h * kPillGlyph / 4.0;
    ui::IconGlyph{kPillArrowGlyph, kPillGlyph, ui::color::TextPrimary.color()}.paint(p, QRectF(x, box.top(), kPillGlyph, box.height()));
}

void AuthPromoPill::enterEvent(QEnterEvent *)
{
    m_hover.animateTo([this] { update(); }, 1, kPillHover);
}

void AuthPromoPill::leaveEvent(QEvent *)
{
    m_hover.animateTo([this] { update(); }, 0, kPillHover);
}

void AuthPromoPill::mouseReleaseEvent(QMouseEvent *event)
{
    // Letting go outside the widget cancels the tap. The test uses the full widget, so the glow
    // margin counts as part of the pill.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        click();
}

} // namespace kelvra

#include "moc_auth_promo_pill.cpp"
