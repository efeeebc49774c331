/*
 * Paints the next-step card's background and its call to action. The face stores no colours,
 * asking its two callbacks on every paint, while the call to action holds a form and a hover value
 * set from outside. The form decides both the size hint and what is painted, so the two must use
 * the same font and measures. In the spinner form a child widget does the drawing.
 */
#include "features/user/profile/widgets/pulse/next_step_parts.h"

#include "platform/ui/busy_ring.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kStepCardRadius = 20;
constexpr int kCtaSpinner = 22;
constexpr qreal kCtaPadH = 16;
constexpr qreal kCtaPadV = 11;
constexpr qreal kCtaArrowGap = 4;
constexpr qreal kCtaArrow = 15;
constexpr qreal kCtaChevron = 22;
constexpr char32_t kCtaArrowGlyph = 0xE049;
constexpr char32_t kCtaChevronGlyph = 0xE06F;
constexpr double kCtaRestAlpha = 0.92;
constexpr ui::TextStyle kStepCtaText{13.5, ui::FontWeight::Bold};
} // namespace

NextStepFace::NextStepFace(std::function<QColor()> border, std::function<QColor()> fill, QWidget *parent)
    : QWidget(parent), m_border(std::move(border)), m_fill(std::move(fill))
{
    // Qt does not erase the background first, and the corners outside the rounded box are left
    // unpainted.
    setAttribute(Qt::WA_NoSystemBackground);
}

void NextStepFace::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Both ends lie on the top edge, so the tint fades purely from left to right.
    QLinearGradient g(box.topLeft(), box.topRight());
    g.setColorAt(0, m_fill());
    g.setColorAt(1, ui::color::Surface.color());
    p.setBrush(g);
    p.setPen(QPen(m_border(), ui::space::Hairline));
    p.drawRoundedRect(box, kStepCardRadius, kStepCardRadius);
}

NextStepCta::NextStepCta(const ProfileNextStep &step, QWidget *parent) : QWidget(parent), m_step(step)
{
    setObjectName(QStringLiteral("NextStepCta"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(step.action);
}

void NextStepCta::setKind(NextStepCtaKind kind)
{
    // The ring is created on the first switch to the spinner and then kept, hidden or shown as the
    // form changes.
    if (kind == NextStepCtaKind::spinner && !m_spinner) {
        ui::BusyRingStyle style;
        style.color = m_step.color;
        style.stroke = 2;
        m_spinner = new ui::BusyRing(kCtaSpinner, style, this);
        m_spinner->setObjectName(QStringLiteral("NextStepSpinner"));
    }
    if (m_spinner) {
        m_spinner->setVisible(kind == NextStepCtaKind::spinner);
        m_spinner->setGeometry(0, 0, kCtaSpinner, kCtaSpinner);
    }
    // The form starts as a pill, so a first call with pill ends here. The ring's visibility is set
    // above, before this return.
    if (kind == m_kind)
        return;
    m_kind = kind;
    // The size policy is fixed, so the layout must fetch the new hint for the widget to change
    // size.
    updateGeometry();
    update();
}

void NextStepCta::setHover(double hover)
{
    // Stored in every form, though just the pill's fill depends on it.
    m_hover = hover;
    update();
}

QSize NextStepCta::sizeHint() const
{
    switch (m_kind) {
    case NextStepCtaKind::spinner:
        return {kCtaSpinner, kCtaSpinner};
    case NextStepCtaKind::chevron:
        return {int(kCtaChevron), int(kCtaChevron)};
    case NextStepCtaKind::pill:
        break;
    }
    const QFontMetricsF m(ui::font(kStepCtaText));
    // Text 60 wide gives 32 + 60 + 4 + 15 = 111. Rounding up below keeps a fractional text width
    // from being cut.
    const qreal w = kCtaPadH * 2 + m.horizontalAdvance(m_step.action) + kCtaArrowGap + kCtaArrow;
    // The taller of text and arrow sets the height: a font height of 18 gives 22 + 18 = 40.
    const qreal h = kCtaPadV * 2 + std::max(m.height(), kCtaArrow);
    return {int(std::ceil(w)), int(std::ceil(h))};
}

// The pill: text and arrow centred in the stadium; or the chevron alone.
void NextStepCta::paintEvent(QPaintEvent *)
{
    if (m_kind == NextStepCtaKind::spinner)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_kind == NextStepCtaKind::chevron) {
        ui::IconGlyph{kCtaChevronGlyph, kCtaChevron, m_step.color}.paint(p, QRectF(rect()));
        return;
    }
    const QRectF box(rect());
    p.setPen(Qt::NoPen);
    // Goes from 0.92 at rest to fully opaque: a hover value of 0.5 gives 0.96.
    p.setBrush(ui::withAlpha(m_step.color, kCtaRestAlpha + (1 - kCtaRestAlpha) * m_hover));
    // A radius of half the height makes the ends full semicircles.
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    const QColor ink = NextStepCard::ctaInk(m_step.color);
    const QFontMetricsF m(ui::font(kStepCtaText));
    const qreal textW = m.horizontalAdvance(m_step.action);
    p.setFont(ui::font(kStepCtaText));
    p.setPen(ink);
    // The extra unit gives the text slack beyond its measured advance; the arrow is placed from
    // textW alone and does not shift.
    p.drawText(QRectF(kCtaPadH, 0, textW + 1, box.height()), Qt::AlignLeft | Qt::AlignVCenter, m_step.action);
    // With text 60 wide the arrow runs from 16 + 60 + 4 = 80 to 95, leaving the same 16 on the
    // right of a 111-wide pill as on the left.
    ui::IconGlyph{kCtaArrowGlyph, kCtaArrow, ink}.paint(
        p, QRectF(kCtaPadH + textW + kCtaArrowGap, (box.height() - kCtaArrow) / 2, kCtaArrow, kCtaArrow));
}

} // namespace kelvra

#include "moc_next_step_parts.cpp"
