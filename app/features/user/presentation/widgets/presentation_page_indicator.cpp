/*
 * Draws a row of dots and reports taps on them. Each dot has a value from 0 to 1 that sets its
 * width and its share of the active colour, while m_colour separately glides the active colour
 * itself. dotRect and dotColour work out the present state from these values, for painting and, in
 * the case of dotRect, for hit testing too.
 */
#include "features/user/presentation/widgets/presentation_page_indicator.h"

#include "core/user/league/league_skin.h"
#include "platform/ui/tokens.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kDotSide = 8;
constexpr qreal kDotCurrentWidth = 24;
constexpr qreal kPageDotRadius = 4;
constexpr qreal kDotSpace = 3;   // on each side
constexpr qreal kDotMargin = 10; // touch margin above and below
constexpr qreal kDotIdleAlpha = 0.28;
} // namespace

PresentationPageIndicator::PresentationPageIndicator(int current, int count, QColor active, std::function<void(int)> onTap,
                                                     QWidget *parent)
    : QWidget(parent), m_current(current), m_activeFrom(active), m_active(active), m_onTap(std::move(onTap))
{
    setAttribute(Qt::WA_NoSystemBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    for (int i = 0; i < count; ++i)
        m_on.push_back(std::make_unique<ui::ValueAnimation>(i == current ? 1 : 0));
    setAccessibleName(QStringLiteral("Página %1 de %2").arg(current + 1).arg(count));
}

QSize PresentationPageIndicator::sizeHint() const
{
    // One dot is wide and the rest idle: five dots take 4 × 14 + 30 = 86 px, whichever is current.
    const qreal w = (int(m_on.size()) - 1) * (kDotSide + 2 * kDotSpace) + kDotCurrentWidth + 2 * kDotSpace;
    return {int(std::ceil(w)), int(kDotSide + 2 * kDotMargin)};
}

void PresentationPageIndicator::setCurrent(int current, QColor active)
{
    // Index and colour are checked apart, so a new colour on the same page glides without touching
    // the dots' widths.
    if (current != m_current) {
        m_current = current;
        for (size_t i = 0; i < m_on.size(); ++i)
            m_on[i]->animateTo([this] { update(); }, int(i) == current ? 1 : 0, kGlide,
                               {.easing = QEasingCurve::OutCubic, .keepsDurationWhenReduced = true});
        setAccessibleName(QStringLiteral("Página %1 de %2").arg(current + 1).arg(m_on.size()));
    }
    if (active != m_active) {
        // The blend on screen becomes the new start; it has to be taken before m_active is
        // overwritten and the mix returns to 0.
        m_activeFrom = blendColor(m_activeFrom, m_active, m_colour.value());
        m_active = active;
        m_colour.start([this] { update(); }, 0, 1, kGlide, {.easing = QEasingCurve::OutCubic, .keepsDurationWhenReduced = true});
    }
}

QRectF PresentationPageIndicator::dotRect(int index) const
{
    // Adds up the present widths of the dots before this one, so they slide along as an earlier
    // one grows or shrinks. With dot 0 current and at rest, dot 1 starts at 30 + 3 = 33.
    qreal x = 0;
    for (int i = 0; i < index; ++i)
        x += 2 * kDotSpace + ui::lerp(kDotSide, kDotCurrentWidth, m_on[size_t(i)]->value());
    const qreal w = ui::lerp(kDotSide, kDotCurrentWidth, m_on[size_t(index)]->value());
    return {x + kDotSpace, kDotMargin, w, kDotSide};
}

QColor PresentationPageIndicator::dotColour(int index) const
{
    const QColor idle(ui::color::TextPrimary.withAlpha(kDotIdleAlpha));
    const QColor active = blendColor(m_activeFrom, m_active, m_colour.value());
    // Two blends are nested: the active colour may itself be gliding while the dot moves between
    // idle and active.
    return blendColor(idle, active, m_on[size_t(index)]->value());
}

void PresentationPageIndicator::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < int(m_on.size()); ++i) {
        p.setBrush(dotColour(i));
        p.drawRoundedRect(dotRect(i), kPageDotRadius, kPageDotRadius);
    }
}

void PresentationPageIndicator::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press makes this widget receive the matching release.
    event->accept();
}

void PresentationPageIndicator::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_onTap)
        return;
    for (int i = 0; i < int(m_on.size()); ++i) {
        // Growing each box by its spacing makes neighbours meet without a gap; an idle dot is 8 ×
        // 8 but answers to 14 × 28.
        const QRectF hit = dotRect(i).adjusted(-kDotSpace, -kDotMargin, kDotSpace, kDotMargin);
        if (hit.contains(event->position())) {
            // Only asks for the page: the dots move once setCurrent is called.
            m_onTap(i);
            return;
        }
    }
}

} // namespace kelvra

#include "moc_presentation_page_indicator.cpp"
