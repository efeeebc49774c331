#include "core/motion/app_entrance.h"

#include "core/motion/app_motion.h"
#include "platform/ui/entrance_effect.h"

namespace kelvra {

AppEntrance::AppEntrance(QWidget *child, int index, QWidget *parent)
    : QWidget(parent), m_child(child), m_index(index)
{
    m_child->setParent(this);
}

int AppEntrance::delayMs() const
{
    return kStaggerMs * qBound(0, m_index, kMaxIndex);
}

void AppEntrance::showEvent(QShowEvent *)
{
    // Once per view: a list that scrolls an item back into sight does not replay it.
    if (m_started)
        return;
    m_started = true;
    ui::EntranceSpec entrance;
    entrance.duration = std::chrono::milliseconds(kDurationMs);
    entrance.delay = std::chrono::milliseconds(delayMs());
    entrance.curve = QEasingCurve::OutCubic;
    entrance.fadeFrom = 0;
    entrance.slideFrom = QPointF(0, kRise);
    // The effect is a child of the entry's child: removed before its delay ends, it never starts.
    ui::EntranceEffect::play(m_child, entrance, AppMotion::isReduced() ? ui::Animated::No : ui::Animated::Yes);
}

void AppEntrance::resizeEvent(QResizeEvent *)
{
    m_child->setGeometry(rect());
}

QSize AppEntrance::sizeHint() const
{
    return m_child->sizeHint();
}

} // namespace kelvra
