#include "features/user/presentation/widgets/slide_parallax.h"

#include "platform/ui/page_switcher.h"
#include "platform/ui/page_view.h"

#include <QGraphicsOpacityEffect>
#include <algorithm>
#include <cmath>

namespace kelvra {

SlideParallax::SlideParallax(ui::PageView *view, int index, qreal distance, QWidget *child, QWidget *parent)
    : QWidget(parent), m_view(view), m_index(index), m_distance(distance), m_child(child),
      m_fade(new QGraphicsOpacityEffect)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setSizePolicy(child->sizePolicy());
    m_child->setParent(this);
    // The child owns the effect. It renders the child offscreen, so it is on only while
    // the page moves.
    m_fade->setEnabled(false);
    m_child->setGraphicsEffect(m_fade);
    if (view)
        connect(view, &ui::PageView::positionChanged, this, [this] { place(); });
}

double SlideParallax::delta() const
{
    if (!m_view || m_view->width() <= 0 || m_view->count() == 0)
        return 0;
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
    m_child->setGeometry(QRect(QPoint(int(std::lround(offset())), 0), size()));
    const qreal o = opacity();
    m_fade->setEnabled(o < 1);
    m_fade->setOpacity(o);
}

} // namespace kelvra

#include "moc_slide_parallax.cpp"
