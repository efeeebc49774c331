/*
 * Holds one child in a layout and paints the rounded, bordered surface behind it.
 */
#include "features/screens/simulations/widgets/home/sim_panel.h"

#include "features/screens/simulations/widgets/home/sim_home_palette.h"

#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

SimPanel::SimPanel(QWidget *child, QMargins insets, QWidget *parent) : QWidget(parent), m_child(child)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(insets);
    layout->setSpacing(0);
    // Adding the child to the layout makes the panel its parent; a null child leaves the panel
    // empty.
    if (child)
        layout->addWidget(child);
}

void SimPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The border is centred on its path, so the path moves in by half a line to keep the stroke
    // uncut.
    const qreal half = ui::space::Hairline / 2.0;
    p.setPen(QPen(simhome::PanelBorder.color(), ui::space::Hairline));
    p.setBrush(simhome::PanelSurface.color());
    p.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), ui::radius::Dialog, ui::radius::Dialog);
}

} // namespace kelvra

#include "moc_sim_panel.cpp"
