/*
 * Draws a sheet's surface behind one content widget. The constructor insets the content by margin
 * and padding together, while paintEvent removes only the margin, so the padding is coloured and
 * the margin stays unpainted.
 */
#include "features/screens/study_cycle/widgets/cycle_sheet_card.h"

#include "features/screens/study_cycle/widgets/home/cycle_home_palette.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kelvra {

CycleSheetCard::CycleSheetCard(QWidget *content, CycleSheetCardStyle style, QWidget *parent)
    : QWidget(parent), m_style(style)
{
    auto *layout = new QVBoxLayout(this);
    // A margin of 12 with the default padding of 20 places the content 32 from the widget's edge.
    layout->setContentsMargins(m_style.margin + m_style.padding);
    layout->setSpacing(0);
    if (content)
        layout->addWidget(content);
}

void CycleSheetCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).marginsRemoved(QMarginsF(m_style.margin));
    QPainterPath path;
    if (m_style.topCornersOnly) {
        // The bottom corners stay square: run the rounded rectangle past the bottom edge.
        path.addRoundedRect(box.adjusted(0, 0, 0, m_style.radius), m_style.radius, m_style.radius);
        // Cuts off the extra strip, which would otherwise be painted into the bottom margin.
        p.setClipRect(box);
    } else {
        path.addRoundedRect(box, m_style.radius, m_style.radius);
    }
    p.fillPath(path, QColor(cyclehome::PanelSurface));
}

} // namespace kelvra

#include "moc_cycle_sheet_card.cpp"
