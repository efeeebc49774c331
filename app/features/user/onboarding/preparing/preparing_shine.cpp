/*
 * Paints a faint slanted band of light over a rounded card face. setFace and setValue store what
 * they are given and ask for a repaint; paintEvent then works the picture out again from the
 * stored face, radius and value, so whoever drives the value sets the pace of the sweep.
 */
#include "features/user/onboarding/preparing/preparing_shine.h"

#include "platform/ui/tokens.h"

#include <QPainter>
#include <QPainterPath>

namespace kelvra {

namespace {
constexpr double kShineAlpha = 0.07;
// The band's ends in face-relative x (-1 left edge, 1 right edge): 3v - 1.6 at the top,
// 3v - 0.4 at the bottom.
constexpr double kShineSweep = 3;
constexpr double kShineTop = -1.6;
constexpr double kShineBottom = -0.4;
} // namespace

PreparingShine::PreparingShine(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void PreparingShine::setFace(const QRectF &face, qreal radius)
{
    m_face = face;
    m_radius = radius;
    update();
}

void PreparingShine::setValue(double value)
{
    m_value = value;
    update();
}

void PreparingShine::paintEvent(QPaintEvent *)
{
    if (m_face.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(m_face, m_radius, m_radius);
    const auto xAt = [this](double rel) { return m_face.center().x() + rel * m_face.width() / 2; };
    // The gradient line runs from the top edge to the bottom edge, which slants the band. At value
    // 0.5 its ends lie at -0.1 and 1.1, so the brightest point is at 0.5, halfway from the face's
    // centre to its right edge.
    QLinearGradient band(QPointF(xAt(kShineSweep * m_value + kShineTop), m_face.top()),
                         QPointF(xAt(kShineSweep * m_value + kShineBottom), m_face.bottom()));
    const QColor white = ui::color::TextPrimary;
    band.setColorAt(0, ui::withAlpha(white, 0));
    band.setColorAt(0.5, ui::withAlpha(white, kShineAlpha));
    band.setColorAt(1, ui::withAlpha(white, 0));
    p.fillPath(shape, band);
}

} // namespace kelvra

#include "moc_preparing_shine.cpp"
