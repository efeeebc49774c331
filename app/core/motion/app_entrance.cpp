#include "core/motion/app_entrance.h"

#include "core/motion/app_motion.h"
#include "platform/ui/entrance_effect.h"

namespace kelvra {

AppEntrance::AppEntrance(QWidget *child, int index, QWidget *parent)
    : SingleChildHost(parent), m_index(index)
{
    setChild(child);
}

int AppEntrance::delayMs() const
{
    return kStaggerMs * qBound(0, m_index, kMaxIndex);
}

void AppEntrance::showEvent(QShowEvent *)
{
    // Once per view: a list that scrolls an item back into sight does not replay it.
    if (m_started || !child())
        return;
    m_started = true;
    ui::EntranceSpec entrance;
    entrance.duration = std::chrono::milliseconds(kDurationMs);
    entrance.delay = std::chrono::milliseconds(delayMs());
    entrance.curve = QEasingCurve::OutCubic;
    entrance.fadeFrom = 0;
    entrance.slideFrom = QPointF(0, kRise);
    // The effect is a child of the entry's child: removed before its delay ends, it never starts.
    ui::EntranceEffect::play(child(), entrance, AppMotion::isReduced() ? ui::Animated::No : ui::Animated::Yes);
}

QSize AppEntrance::sizeHint() const
{
    return child() ? child()->sizeHint() : QSize();
}

} // namespace kelvra

#include "moc_app_entrance.cpp"
