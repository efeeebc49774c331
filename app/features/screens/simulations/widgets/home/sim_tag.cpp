/*
 * Sets up one row of marker and label, then paints the pill behind it from the widget's current
 * rectangle, so the shape follows the size the layout grants. The marker, label, fill and edge all
 * take their colour from the one stored at construction.
 */
#include "features/screens/simulations/widgets/home/sim_tag.h"

#include "features/screens/simulations/widgets/home/sim_kit_font.h"
#include "features/screens/simulations/widgets/home/sim_line_text.h"
#include "features/screens/simulations/widgets/home/sim_pulse_dot.h"
#include "platform/ui/icon_glyph_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kSimTagText = 11;
constexpr qreal kSimTagIcon = 12;
constexpr double kSimTagFill = 0.12;
constexpr double kSimTagEdge = 0.30;
} // namespace

SimTag::SimTag(const Responsive &r, QString label, QColor color, std::optional<ui::IconRef> icon, bool pulse, QWidget *parent)
    : QWidget(parent), m_color(std::move(color))
{
    auto *row = new QHBoxLayout(this);
    const int padH = int(std::lround(r.space(ui::space::Px8)));
    const int padV = int(std::lround(r.space(ui::space::Px3)));
    row->setContentsMargins(padH, padV, padH, padV);
    row->setSpacing(int(std::lround(r.space(ui::space::Px5))));
    if (pulse) {
        m_dot = new SimPulseDot(r, m_color, this);
        row->addWidget(m_dot, 0, Qt::AlignVCenter);
    } else if (icon) {
        auto *glyph = new ui::IconGlyphView(ui::IconGlyph::of(*icon, r.icon(kSimTagIcon), m_color), this);
        row->addWidget(glyph, 0, Qt::AlignVCenter);
        m_showsIcon = true;
    }
    m_text = new SimLineText(label, simKitFont(r, kSimTagText, ui::FontWeight::SemiBold), m_color, this);
    // Lets the label become narrower than its hint, while the marker keeps its size.
    m_text->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    row->addWidget(m_text, 1, Qt::AlignVCenter);
    // The tag may shrink but doesn't grow beyond its content, so the pill stays tight around the
    // label.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setAccessibleName(label);
}

QString SimTag::label() const
{
    return m_text->text();
}

void SimTag::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal half = ui::space::Hairline / 2.0;
    const QRectF box = QRectF(rect()).adjusted(half, half, -half, -half);
    // Half the height makes the ends full half circles: a box 20 high gets a radius of 10.
    const qreal radius = box.height() / 2;
    // The share is multiplied by the colour's own alpha, so a translucent colour gives a fainter
    // pill: at alpha 0.5 the edge is 0.15 and the fill 0.06.
    p.setPen(QPen(ui::withAlpha(m_color, m_color.alphaF() * kSimTagEdge), ui::space::Hairline));
    p.setBrush(ui::withAlpha(m_color, m_color.alphaF() * kSimTagFill));
    p.drawRoundedRect(box, radius, radius);
}

} // namespace kelvra

#include "moc_sim_tag.cpp"
