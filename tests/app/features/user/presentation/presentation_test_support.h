#pragma once
// Shared by the presentation's test files: the packed fonts, and reduced motion set for
// one scope through the app's own switch.

#include "core/motion/app_motion.h"

#include <QTest>

namespace kelvra::test {

class ScopedAppReducedMotion {
public:
    explicit ScopedAppReducedMotion(bool reduced = true) : m_previous(AppMotion::isReduced())
    {
        AppMotion::setReduced(reduced);
    }
    ~ScopedAppReducedMotion() { AppMotion::setReduced(m_previous); }
    ScopedAppReducedMotion(const ScopedAppReducedMotion &) = delete;
    ScopedAppReducedMotion &operator=(const ScopedAppReducedMotion &) = delete;

private:
    bool m_previous;
};

} // namespace kelvra::test
