/*
 * Swaps a live child for a still picture while its page is moving. A position change or a resize
 * leads to place(), which picks one of three states: at rest the child is shown, a whole page away
 * it is parked, and in between paintEvent() draws the picture. A null m_picture tells paintEvent()
 * that it has nothing to draw.
 */
#include "features/user/presentation/widgets/slide_parallax.h"

#include "platform/ui/page_switcher.h"
#include "platform/ui/page_view.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kelvra {

SlideParallax::SlideParallax(ui::PageView *view, int index, qreal distance, QWidget *child, QWidget *parent)
    : QWidget(parent), m_view(view), m_index(index), m_distance(distance), m_child(child)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setSizePolicy(child->sizePolicy());
    m_child->setParent(this);
    // Without a view nothing ever moves: delta() stays 0 and the child stays live.
    if (view)
        connect(view, &ui::PageView::positionChanged, this, [this] { place(); });
}

double SlideParallax::delta() const
{
    if (!m_view || m_view->width() <= 0 || m_view->count() == 0)
        return 0;
    // With index 1 and a position of 1.25 this gives 0.25: the picture moves left by a quarter of
    // the distance and is drawn at 0.75 opacity.
    return std::clamp(m_view->position() - m_index, -1.0, 1.0);
}

qreal SlideParallax::opacity() const
{
    return std::clamp(1 - std::abs(delta()), 0.0, 1.0);
}

QSize SlideParallax::sizeHint() const
{
    return m_child->sizeHint();
}

QSize SlideParallax::minimumSizeHint() const
{
    return m_child->minimumSizeHint();
}

bool SlideParallax::hasHeightForWidth() const
{
    return m_child->hasHeightForWidth();
}

int SlideParallax::heightForWidth(int width) const
{
    return m_child->heightForWidth(width);
}

void SlideParallax::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void SlideParallax::place()
{
    const double d = delta();
    if (d == 0) {
        // Back at rest the picture is dropped, so the next move takes a new one that shows the
        // child as it is then.
        if (!m_picture.isNull() || m_parked) {
            m_picture = QPixmap();
            m_parked = false;
            m_child->show();
        }
        m_child->setGeometry(rect());
        return;
    }
    if (std::abs(d) >= 1 && !m_grabbing) {
        // A page a whole move away is faded out: nothing is drawn, and its picture is
        // taken once it starts to come in.
        m_picture = QPixmap();
        if (!m_parked) {
            m_parked = true;
            m_child->hide();
        }
        update();
        return;
    }
    // The comparison is in device-independent units: at a pixel ratio of 2, a 300 × 200 widget has
    // a 600 × 400 picture that still matches. A resize during a move makes the picture stale and
    // it is taken again.
    if ((m_picture.isNull() || m_picture.deviceIndependentSize() != QSizeF(size())) && !m_grabbing) {
        // Taking the picture lays the child out, which may resize us and call back here.
        m_grabbing = true;
        // The child needs its final geometry before the grab, and is hidden afterwards so that it
        // does not show on top of its own picture.
        m_child->setGeometry(rect());
        m_child->show();
        m_picture = m_child->grab();
        m_child->hide();
        m_parked = false;
        m_grabbing = false;
    }
    update();
}

void SlideParallax::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter p(this);
    p.setOpacity(opacity());
    p.drawPixmap(QPointF(offset(), 0), m_picture);
}

} // namespace kelvra

#include "moc_slide_parallax.cpp"
