/*
 * Keeps one process-wide flag and answers zero for durations while it is set.
 */
#include "platform/ui/motion.h"

namespace kelvra::ui {

Motion &Motion::instance()
{
    static Motion motion;
    return motion;
}

void Motion::setReduced(bool reduced)
{
    Motion &m = instance();
    if (m.m_reduced == reduced)
        return;
    // Stored before the signal, so slots that ask duration() get the new answer. Setting the same
    // value again emits nothing.
    m.m_reduced = reduced;
    Q_EMIT m.changed(reduced);
}

bool Motion::reduced()
{
    return instance().m_reduced;
}

std::chrono::milliseconds Motion::duration(std::chrono::milliseconds ms)
{
    return instance().m_reduced ? std::chrono::milliseconds::zero() : ms;
}

std::chrono::milliseconds Motion::duration(std::chrono::milliseconds ms, Animated animated)
{
    return animated == Animated::No ? std::chrono::milliseconds::zero() : duration(ms);
}

} // namespace kelvra::ui

#include "moc_motion.cpp"
