/*
 * Paints a card as two equal rounded rectangles, one shifted down by the lip depth, and holds a
 * child in front of them. The constructor turns the same depth into extra bottom margin, so layout
 * and painting must keep using one value.
 */
#include "features/screens/simulations/widgets/history/ui/stats_lip_card.h"

#include "features/screens/simulations/widgets/history/ui/stats_scale.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kLipDarker = 170;   // QColor::darker factor of the default lip
constexpr int kLipInset = 18;
} // namespace

StatsLipCard::StatsLipCard(QWidget *child, Look look, QWidget *parent) : QWidget(parent), m_look(std::move(look))
{
    auto *box = new QVBoxLayout(this);
    const int pad = int(stats::rs(this).space(kLipInset));
    QMargins m = m_look.inset.value_or(QMargins(pad, pad, pad, pad));
    // Keeps the child off the ledge: a pad of 18 and a depth of 4 give a bottom margin of 22. The
    // depth is added to a caller's own inset as well.
    m.setBottom(m.bottom() + int(m_look.lipDepth));
    box->setContentsMargins(m);
    if (child)
        box->addWidget(child);
}

QColor StatsLipCard::lipColor() const
{
    // A factor of 170 divides the colour's HSV value by 1.7, so a value of 170 becomes 100.
    return m_look.lipColor.value_or(m_look.color.darker(kLipDarker));
}

void StatsLipCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF all = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QRectF face = all.adjusted(0, 0, 0, -m_look.lipDepth);
    p.setPen(Qt::NoPen);
    p.setBrush(lipColor());
    // The ledge must be painted first: the face then covers all of it but the strip at the bottom.
    // In a card 100 px high, the face ends at 95.5 and the ledge at 99.5.
    p.drawRoundedRect(face.translated(0, m_look.lipDepth), m_look.radius, m_look.radius);
    p.setPen(QPen(m_look.borderColor, ui::space::Hairline));
    p.setBrush(m_look.color);
    p.drawRoundedRect(face, m_look.radius, m_look.radius);
}

} // namespace kelvra

#include "moc_stats_lip_card.cpp"
