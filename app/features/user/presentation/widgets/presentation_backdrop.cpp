/*
 * Fills a widget with a gradient picture of one colour and glides to the next colour when told to.
 * setColour restarts the mix, each step asks for a repaint, and paintEvent takes the colour from
 * shownColour. The static paint draws into a small cached image, which is then stretched over the
 * widget.
 */
#include "features/user/presentation/widgets/presentation_backdrop.h"

#include "core/user/league/league_skin.h"
#include "platform/ui/tokens.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>

namespace kelvra {

namespace {
constexpr qreal kBackdropScale = 4; // the picture is this many times smaller
constexpr qreal kWashMix = 0.06;
constexpr qreal kWashEnd = 0.62;
constexpr QPointF kOrbCentre{0.16, 0.10};
constexpr qreal kOrbRadius = 0.95; // × the shorter side
constexpr qreal kOrbAlpha = 0.13;
constexpr QPointF kGoldOrbCentre{0.88, 0.82};
constexpr qreal kGoldOrbRadius = 0.78;
constexpr qreal kGoldOrbAlpha = 0.06;

void paintOrb(QPainter &p, const QRectF &box, QPointF centre, qreal radius, QColor colour, qreal alpha)
{
    // The centre is a fraction of the box: in a 1000 × 500 box, 0.16 and 0.10 give the point (160,
    // 50), and a radius of 0.95 gives 475.
    const QPointF at(box.left() + centre.x() * box.width(), box.top() + centre.y() * box.height());
    const qreal r = radius * std::min(box.width(), box.height());
    QRadialGradient orb(at, r);
    colour.setAlphaF(alpha);
    orb.setColorAt(0, colour);
    // Past the radius the gradient repeats its last stop, which is clear, so the fill can cover
    // the whole box.
    colour.setAlphaF(0);
    orb.setColorAt(1, colour);
    p.fillRect(box, orb);
}
} // namespace

PresentationBackdrop::PresentationBackdrop(QColor colour, QWidget *parent) : QWidget(parent), m_from(colour), m_to(colour)
{
    // Qt then skips erasing the background, so paintEvent has to cover the full rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QColor PresentationBackdrop::shownColour() const
{
    return blendColor(m_from, m_to, m_mix.value());
}

void PresentationBackdrop::setColour(QColor colour)
{
    if (colour == m_to)
        return;
    // Taken before m_to and the mix change, so a call in mid-glide continues from the colour on
    // screen instead of jumping.
    m_from = shownColour();
    m_to = colour;
    m_mix.start([this] { update(); }, 0, 1, kColourChange,
                {.easing = QEasingCurve::OutQuad, .keepsDurationWhenReduced = true});
}

void PresentationBackdrop::paint(QPainter &p, const QRectF &box, const QColor &colour)
{
    const QColor base(ui::color::PageBackground);
    QLinearGradient wash(box.topLeft(), box.bottomRight());
    wash.setColorAt(0, blendColor(base, colour, kWashMix));
    wash.setColorAt(kWashEnd, base);
    wash.setColorAt(1, base);
    p.fillRect(box, wash);
    paintOrb(p, box, kOrbCentre, kOrbRadius, colour, kOrbAlpha);
    paintOrb(p, box, kGoldOrbCentre, kGoldOrbRadius, ui::color::Gold, kGoldOrbAlpha);
}

void PresentationBackdrop::paintEvent(QPaintEvent *)
{
    const QColor colour = shownColour();
    // 1280 × 800 becomes 320 × 200; the 1 × 1 minimum keeps the image valid for a tiny widget.
    const QSize small = (QSizeF(size()) / kBackdropScale).toSize().expandedTo(QSize(1, 1));
    if (m_picture.size() != small || colour != m_pictureColour) {
        m_picture = QImage(small, QImage::Format_RGB32);
        QPainter q(&m_picture);
        paint(q, QRectF(QPointF(), QSizeF(small)), colour);
        m_pictureColour = colour;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(rect()), m_picture);
}

} // namespace kelvra

#include "moc_presentation_backdrop.cpp"
