/*
 * Draws the card's surface and border itself and leaves the content to a layout with margins. The
 * optional accent is a separate child widget outside that layout, because a parent's own painting
 * lies beneath its children and could not cover the content. Resizing therefore has to keep the
 * stripe in place by hand.
 */
#include "features/screens/study_cycle/widgets/home/cycle_panel.h"

#include "features/screens/study_cycle/widgets/home/cycle_home_palette.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kelvra {

namespace {

// The accent stripe: a child kept above the content, clipped to the panel's rounded left edge.
class CyclePanelStripe : public QWidget {
public:
    CyclePanelStripe(QColor color, QWidget *panel) : QWidget(panel), m_color(color)
    {
        // The stripe lies over the content, so presses must pass through it to what is beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // The shape spans the whole panel width, not the stripe's 4 px, which would have no room
        // for 16 px corners. Clipping the narrow fill to it gives the stripe the panel's own curve
        // at top and bottom left.
        shape.addRoundedRect(QRectF(0, 0, parentWidget()->width(), height()), cyclehome::PanelRadius, cyclehome::PanelRadius);
        p.setClipPath(shape);
        p.fillRect(QRectF(0, 0, cyclehome::AccentStripe, height()), m_color);
    }

private:
    QColor m_color;
};

} // namespace

CyclePanel::CyclePanel(QWidget *content, CyclePanelStyle style, QWidget *parent)
    : QWidget(parent), m_content(content), m_style(std::move(style))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(m_style.margin.value_or(QMargins(cyclehome::PanelPadding, cyclehome::PanelPadding,
                                                                cyclehome::PanelPadding, cyclehome::PanelPadding)));
    layout->setSpacing(0);
    // A null content leaves an empty panel. Adding a widget makes it a child of the panel, which
    // then deletes it.
    if (content)
        layout->addWidget(content);
    if (m_style.accent) {
        m_stripe = new CyclePanelStripe(*m_style.accent, this);
        m_stripe->raise();
    }
}

QColor CyclePanel::surfaceColor() const
{
    return m_style.highlighted ? cyclehome::PanelRaised : cyclehome::PanelSurface;
}

QColor CyclePanel::borderColor() const
{
    if (m_style.borderColor)
        return *m_style.borderColor;
    return m_style.highlighted ? cyclehome::PanelRaisedBorder : cyclehome::PanelBorder;
}

void CyclePanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No layout manages the stripe, so its height follows the panel only through this call.
    if (m_stripe) {
        m_stripe->setGeometry(0, 0, cyclehome::AccentStripe, height());
        m_stripe->raise();
    }
}

void CyclePanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal half = ui::space::Hairline / 2.0;
    p.setPen(QPen(borderColor(), ui::space::Hairline));
    p.setBrush(surfaceColor());
    p.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), cyclehome::PanelRadius, cyclehome::PanelRadius);
}

} // namespace kelvra

#include "moc_cycle_panel.cpp"
