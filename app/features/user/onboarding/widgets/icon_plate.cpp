/*
 * Draws an icon on a rounded square tinted with the icon's own colour, the tint growing stronger
 * while active. m_active holds the state asked for and m_activeness follows it over time;
 * paintEvent() turns that value into the opacity of the square.
 */
#include "features/user/onboarding/widgets/icon_plate.h"

#include "platform/ui/icon_glyph.h"

#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kIconPlateRadius = 0.3;     // of the size
constexpr qreal kIconShare = 0.48; // of the size
constexpr double kIconPlateIdleTint = 0.12;
constexpr double kActiveTint = 0.22;
constexpr auto kIconPlateChange = ui::duration::Ms200;
} // namespace

IconPlate::IconPlate(char32_t icon, const QColor &color, qreal size, bool active, QWidget *parent)
    : QWidget(parent), m_icon(icon), m_color(color), m_size(size), m_active(active), m_activeness(active ? 1 : 0)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void IconPlate::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    // The opacity glides, while setColor() takes effect on the next paint.
    m_activeness.animateTo([this] { update(); }, active ? 1 : 0, kIconPlateChange);
}

void IconPlate::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

double IconPlate::fillOpacity() const
{
    // 0.12 when idle, 0.22 when active, and 0.17 halfway through the change.
    return ui::lerp(kIconPlateIdleTint, kActiveTint, m_activeness.value());
}

QSize IconPlate::sizeHint() const
{
    // Rounded up so a fractional size is not clipped: 37.5 asks for 38 pixels.
    const int side = int(std::ceil(m_size));
    return {side, side};
}

void IconPlate::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor tint = m_color;
    // Tints a copy, so the glyph keeps the full colour.
    tint.setAlphaF(float(fillOpacity()));
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    const QRectF box(0, 0, m_size, m_size);
    // Radius and glyph scale with the plate: at size 40 they are 12 and 19.2.
    p.drawRoundedRect(box, kIconPlateRadius * m_size, kIconPlateRadius * m_size);
    ui::IconGlyph{m_icon, kIconShare * m_size, m_color}.paint(p, box);
}

} // namespace kelvra

#include "moc_icon_plate.cpp"
