#pragma once
// A clock the test moves by hand, for the animation driver.

#include "platform/ui/animation.h"

namespace kelvra::test {

class ManualAnimationClock {
public:
    ManualAnimationClock() { ui::AnimationDriver::instance().setTimeSource([this] { return m_now; }); }
    ~ManualAnimationClock() { ui::AnimationDriver::instance().setTimeSource({}); }
    ManualAnimationClock(const ManualAnimationClock &) = delete;
    ManualAnimationClock &operator=(const ManualAnimationClock &) = delete;
    void advance(qint64 ms)
    {
        m_now += ms;
        ui::AnimationDriver::instance().tick();
    }

private:
    qint64 m_now = 1000;
};

} // namespace kelvra::test
